// The back-key trigger and the screen set-up shared by every scene.
#include <gtest/gtest.h>

#include "app/AppFrame.h"
#include "engine/testing/TestRuntime.h"

namespace slant::app {
namespace {

// Counts the frames in which BackKeyReleased reports a release, by adding its result once per
// Update. The tests reach the counter through a pointer that the scene builder fills, so it is
// usable only after Boot, and then step frames around key events. The screen set-up needs no
// runtime and is called on a bare FakePlatform.
class BackCounter : public Component {
  SLANT_COMPONENT(BackCounter)
 public:
  int fired = 0;
  void Update() override { fired += BackKeyReleased(runtime()); }
};

TEST(BackKey, OnAndroidOnePressFiresOnceHoweverLongItIsHeld) {
  TestRuntime t;
  t.platform.android = true;
  BackCounter* counter = nullptr;
  t.AddScene("S", [&](Scene& s) { counter = &s.CreateObject("c").AddComponent<BackCounter>(); });
  t.Boot("S");
  t.runtime.input().QueueKeyDown(KeyCode::Escape);
  t.Step(30);  // held for half a second
  EXPECT_EQ(counter->fired, 0);
  t.runtime.input().QueueKeyUp(KeyCode::Escape);
  // Thirty more frames after the key-up must still give 1, so the release counts in one frame
  // only.
  t.Step(30);
  EXPECT_EQ(counter->fired, 1);
  t.ReleaseBack();
  EXPECT_EQ(counter->fired, 2);
}

TEST(BackKey, NeverHoldsOffAndroid) {
  TestRuntime t;
  t.platform.android = false;
  BackCounter* counter = nullptr;
  t.AddScene("S", [&](Scene& s) { counter = &s.CreateObject("c").AddComponent<BackCounter>(); });
  t.Boot("S");
  t.ReleaseBack();
  t.ReleaseBack();
  EXPECT_EQ(counter->fired, 0);
}

TEST(ScreenSetUp, NeverSleepThenPortraitFullScreen) {
  FakePlatform p;
  ScreenOptimization(p);
  EXPECT_EQ(p.neverSleepRequests, 1);
  // ASSERT stops the test here, because the next lines index element 0.
  ASSERT_EQ(p.resolutionRequests.size(), 1u);
  EXPECT_EQ(p.resolutionRequests[0].width, 1080);
  EXPECT_EQ(p.resolutionRequests[0].height, 1920);
  EXPECT_TRUE(p.resolutionRequests[0].fullscreen);
}

}  // namespace
}  // namespace slant::app
