// A press begins and ends in one scene: a pointer that went down before a scene load, or
// in the frame that loaded the new scene (the old one was still on screen), reaches
// nothing in the new scene until it lifts.
#include "tests/engine/ui/ui_fixture.h"

namespace slant::uitest {
namespace {

// Two scenes with a button at the same place: "Old" loads "New" when clicked, and
// "New" counts its clicks and the pointer calls of a touch area behind it.
class SceneLoadPress : public UIFixture {
 protected:
  class Loader : public Component {
    SLANT_COMPONENT(Loader)
   public:
    void Go() { LoadScene("New"); }
  };

  void SetUp() override {
    rt.RegisterScene("Old", [](Scene& s) {
      Object& o = Panel(s, "Go", {0, 0}, {400, 400});
      o.AddComponent<Button>().Bind(o.AddComponent<Loader>(), "Go", &Loader::Go);
    });
    rt.RegisterScene("New", [this](Scene& s) {
      Object& host = s.CreateObject("handlers");
      handlers = &host.AddComponent<Handlers>();
      Object& area = Panel(s, "Area", {0, 0}, {1080, 1920});
      touches = &area.AddComponent<PointerLog>();
      MakeButton(s, "Switch", {0, 0}, {400, 400}, *handlers, "A", &Handlers::A);
    });
    ASSERT_TRUE(rt.BootScene(0));
    Step();
  }
  bool InNewScene() const { return rt.activeSceneName() == "New"; }

  PointerLog* touches = nullptr;
};

TEST_F(SceneLoadPress, TheSecondTapOfADoubleTapDoesNotReachTheNewScene) {
  Tap(kCentre);  // clicks Go: the new scene is built at the end of this frame
  ASSERT_TRUE(InNewScene());
  Tap(kCentre);  // made while the old scene was still on screen
  EXPECT_EQ(handlers->a, 0);
  // The next press, made with the new scene on screen, is routed as usual.
  Tap(kCentre);
  EXPECT_EQ(handlers->a, 1);
}

TEST_F(SceneLoadPress, APressHeldAcrossTheLoadIsIgnoredUntilItLifts) {
  Down(kCentre);
  Up(kCentre);
  Down(kCentre);  // the second press goes down in the frame that loads
  Step();
  ASSERT_TRUE(InNewScene());
  Drag({kCentre.x + 10, kCentre.y});
  Step();
  Up(kCentre);
  Step();
  EXPECT_EQ(handlers->a, 0);
  EXPECT_TRUE(touches->calls.empty());
  Tap(kCentre);
  EXPECT_EQ(handlers->a, 1);
}

TEST_F(SceneLoadPress, APressBegunInTheFirstFrameStaysIgnoredOverLaterFrames) {
  Tap(kCentre);
  ASSERT_TRUE(InNewScene());
  Down({100, 100});  // on the touch area, not the button
  Step();
  Drag({120, 100});
  Step();
  Up({120, 100});
  Step();
  EXPECT_TRUE(touches->calls.empty());
  Down({100, 100});
  Up({100, 100});
  Step();
  EXPECT_EQ(touches->calls, (std::vector<PointerLog::Call>{{'D', {100, 100}}, {'U', {100, 100}}}));
}

}  // namespace
}  // namespace slant::uitest
