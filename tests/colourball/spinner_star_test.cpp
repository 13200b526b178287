// Spinners turn with scaled time; a star goes out at a "Player" touch, sounds, logs and
// leaves half a second later, and a second touch inside that half second runs it again.
#include <gtest/gtest.h>

#include <string>

#include "colourball/Rotator.h"
#include "colourball/StarCtrl.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestRuntime.h"

namespace slant::colourball {
namespace {

// Steps Rotator and StarCtrl frame by frame in a TestRuntime and checks what they leave behind.
// The spin cases compare an angle before and after sixty frames. The star cases share a fixture:
// Boot builds the scene, and MoveVisitor then puts the tagged body on or off the trigger. Boot
// must come first in a star test, since star, sprite and visitor are empty until its scene
// callback fills them.
struct SpinCase {
  const char* name;
  float speed;
  float timeScale;
  float expectDegrees;  // after one second of real time
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsBySpeedTimesScaledTime) {
  const SpinCase& c = GetParam();
  TestRuntime t;
  Object* spinner = nullptr;
  t.AddScene("S", [&](Scene& s) {
    spinner = &s.CreateObject("Ring");
    spinner->localRotation = 30.0f;
    spinner->AddComponent<Rotator>().speed = c.speed;
  });
  t.Boot("S");
  t.Step();  // the first frame starts it
  // Read after the starting frame, so neither the initial 30 degrees nor any turn made in that
  // frame counts towards the result.
  const float before = spinner->localRotation;
  Time::timeScale = c.timeScale;
  t.Step(60);
  EXPECT_NEAR(spinner->localRotation - before, c.expectDegrees, 0.01f);
  // timeScale is static and outlives this runtime; without this line the Frozen case would leave
  // it at 0.
  Time::timeScale = 1.0f;
}

INSTANTIATE_TEST_SUITE_P(Speeds, Spin,
                         ::testing::Values(SpinCase{"Forward", 100, 1, 100}, SpinCase{"Frozen", 100, 0, 0},
                                           SpinCase{"Backward", -100, 1, -100}, SpinCase{"Default", 100, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's Default case sets its speed explicitly, so only this test covers the initial value.
TEST(Spinner, DefaultsToAHundredDegreesASecond) { EXPECT_EQ(Rotator{}.speed, 100.0f); }

class Star : public ::testing::Test {
 protected:
  // A star at the origin and a visitor tagged `tag` far to its left, weightless.
  void Boot(const std::string& tag) {
    t.runtime.AddSystem<AudioSystem>(AudioSystem::Config{"dummy", 44100});
    t.AddScene("S", [this, tag](Scene& s) {
      star = s.CreateObject("Star");
      auto& trigger = star->AddComponent<CircleCollider2D>();
      trigger.radius = 0.3f;
      trigger.isTrigger = true;
      Object& picture = s.CreateObject("starSprite", star.get());
      sprite = &picture.AddComponent<Sprite>();
      auto& sound = s.CreateObject("StarSound", star.get()).AddComponent<SoundSource>();
      sound.clip = SoundClip::Tone(1200, 2.0f);
      auto& ctrl = star->AddComponent<StarCtrl>();
      ctrl.StarSound = sound;
      ctrl.starSprite = picture;
      visitor = &s.CreateObject("Visitor");
      visitor->tag = tag;
      // The radii add up to 0.3 + 0.2 = 0.5, so at 5 units away the two circles start well apart.
      visitor->localPosition = {-5, 0, 0};
      visitor->AddComponent<Rigidbody2D>().gravityScale = 0.0f;
      visitor->AddComponent<CircleCollider2D>().radius = 0.2f;
    });
    t.Boot("S");
    t.Step();
  }
  void MoveVisitor(float x) {
    visitor->localPosition = {x, 0, 0};
    t.Step(3);  // three frames hold at least one physics step
  }
  int Logged() const { return t.log.Count("스타 사운드 재생"); }

  TestRuntime t;
  // Turns false once the star is destroyed, which is how the tests see it leave; the raw pointers
  // below give no such sign.
  Ref<Object> star;
  Sprite* sprite = nullptr;
  Object* visitor = nullptr;
};

class StarVisitor : public Star, public ::testing::WithParamInterface<const char*> {};

TEST_P(StarVisitor, LeavesTheStarAsItIs) {
  Boot(GetParam());
  MoveVisitor(0);
  // Twice the pickup delay, so a removal started by mistake would show by now.
  t.RunFor(1.0f);
  EXPECT_TRUE(star);
  EXPECT_TRUE(sprite->enabled);
  EXPECT_EQ(Logged(), 0);
  EXPECT_EQ(AudioSystem::Of(t.runtime)->playingCount(), 0);
}

// The lower-case "player" shows that the tag match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Tags, StarVisitor, ::testing::Values("Enemy", "", "player"));

TEST_F(Star, APlayerTouchPutsItOutAtOnceAndItGoesHalfASecondLater) {
  Boot("Player");
  MoveVisitor(0);
  EXPECT_FALSE(sprite->enabled) << "the drawing goes out";
  EXPECT_TRUE(star->activeSelf()) << "the object itself stays";
  EXPECT_EQ(Logged(), 1);
  EXPECT_EQ(AudioSystem::Of(t.runtime)->playingCount(), 1);
  // The touch fell within MoveVisitor's three frames (0.05 s), so its age is now 0.4 to 0.45 s;
  // the next run takes it past 0.5.
  t.RunFor(0.4f);
  EXPECT_TRUE(star);
  t.RunFor(0.15f);
  EXPECT_FALSE(star);
}

TEST_F(Star, ASecondTouchInsideTheHalfSecondRunsThePickupAgain) {
  Boot("Player");
  visitor->localPosition = {0, 0, 0};
  while (sprite->enabled) t.Step();
  const double firstTouch = Time::time;  // the frame of the touch: the delay counts from here
  // The visitor has to leave the trigger before coming back can count as a new touch.
  MoveVisitor(-5);
  MoveVisitor(0);
  EXPECT_LT(Time::time - firstTouch, 0.5);
  EXPECT_EQ(Logged(), 2);
  EXPECT_EQ(AudioSystem::Of(t.runtime)->playingCount(), 1) << "the sound restarts rather than piling up";
  while (Time::time - firstTouch < 0.48) t.Step();
  EXPECT_TRUE(star);
  // Ends about 0.53 s after the first touch, before a delay counted from the second could run out.
  t.RunFor(0.05f);
  EXPECT_FALSE(star) << "gone half a second after the first touch";
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace slant::colourball
