// The virtual joystick: touch, drag and release through a real touch area; the knob, the
// heading and the walk; the stage counter; Instance; and what happens with a scene that
// left something out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "prototypes/CardButtonScr.h"
#include "prototypes/GameManagers.h"
#include "prototypes/JoystickMove.h"
#include "prototypes/MapManager.h"
#include "prototypes/NewBehaviourScript.h"

namespace slant::prototypes {
namespace {

// The base's home, as a screen position (pixels from the bottom-left, y up).
constexpr Vec3 kHome{540, 300, 0};
// Where the finger goes down, on the canvas (y down) and on the screen.
constexpr Vec2 kTouch{300, 1200};
constexpr Vec3 kTouchScreen{300, 720, 0};

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << "x";
  EXPECT_NEAR(got.y, want.y, tolerance) << "y";
  EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

// A room of the joystick's own: the character, its animated body, the base and knob on
// the screen-space layer, a label, and a touch area over the whole screen.
class Joystick : public ::testing::Test {
 protected:
  // `edit` may change what the scene assigns before the joystick starts.
  void Build(float baseHeight = 200, const std::function<void(JoystickMove&)>& edit = {}) {
    t.AddScene("room", [=, this](Scene& s) {
      Object& player = s.CreateObject("Player");
      player.localPosition = {1, 0, 2};
      Object& body = s.CreateObject("PlayerAnimatior", &player);
      animator = &body.AddComponent<Animator>();

      Object& base = s.CreateObject("Background");
      auto& baseRect = base.AddComponent<RectTransform>();
      baseRect.sizeDelta = {baseHeight, baseHeight};
      baseRect.SetScreenPosition(kHome);
      Object& knob = s.CreateObject("Joystick");
      knob.AddComponent<RectTransform>().sizeDelta = {80, 80};
      knob.GetComponent<RectTransform>()->SetScreenPosition(kHome);
      Object& label = s.CreateObject("StageNumText");
      label.AddComponent<RectTransform>();
      Text& text = label.AddComponent<Text>("STAGE 0");

      Object& host = s.CreateObject("JoystickMove");
      host.AddComponent<Rigidbody>();
      stick = &host.AddComponent<JoystickMove>();
      stick->Player = player;
      stick->PlayerAnimatior = body;
      stick->Background = base;
      stick->Joystick = knob;
      stick->StageNumText = text;
      if (edit) edit(*stick);

      Object& touch = s.CreateObject("TouchArea");
      touch.AddComponent<RectTransform>().sizeDelta = {UICanvas::kWidth, UICanvas::kHeight};
      auto& area = touch.AddComponent<PointerArea>();
      area.Bind(PointerArea::Phase::Down, *stick, "PointDown", &JoystickMove::PointDown);
      area.Bind(PointerArea::Phase::Drag, *stick, "Drag", &JoystickMove::Drag);
      area.Bind(PointerArea::Phase::Up, *stick, "Drop", &JoystickMove::Drop);
    });
    t.Boot("room");
    t.Step();
  }

  // One pointer event, in its own frame.
  void Pointer(PointerEvent::Kind kind, Vec2 canvas) {
    t.runtime.input().QueuePointer({kind, canvas});
    t.Step();
  }
  void Down(Vec2 canvas) { Pointer(PointerEvent::Kind::Down, canvas); }
  void DragTo(Vec2 canvas) { Pointer(PointerEvent::Kind::Drag, canvas); }
  void Up() { Pointer(PointerEvent::Kind::Up, t.runtime.input().pointerPosition()); }

  Object& player() const { return *t.runtime.Find("Player"); }
  Vec3 Knob() const { return t.runtime.Find("Joystick")->GetComponent<RectTransform>()->screenPosition(); }
  Vec3 Base() const { return t.runtime.Find("Background")->GetComponent<RectTransform>()->screenPosition(); }

  TestRuntime t;
  JoystickMove* stick = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Joystick, SetUpFillsItsFieldsBeforeTheFirstFrame) {
  Build(200, [](JoystickMove& j) {
    j.MoveSpeed = 42;
    j.animationCheck = true;
    j.StartTouch = true;
  });
  EXPECT_FALSE(stick->StartTouch);
  EXPECT_FALSE(stick->animationCheck);
  EXPECT_EQ(stick->MoveSpeed, 3.0f);
  EXPECT_EQ(stick->moreanimator.get(), animator);
  EXPECT_EQ(stick->animations, (std::vector<std::string>{"Walk", "Attack", "Active", "Passive", "Idle"}));
  EXPECT_EQ(stick->StageNum, 0);
  EXPECT_FALSE(stick->AutoChecking);
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(Joystick, TouchAndReleaseWithoutADragMovesTheBaseAndKnobOnly) {
  Build();
  Down(kTouch);
  EXPECT_EQ(Base(), kTouchScreen);
  EXPECT_EQ(Knob(), kTouchScreen);
  EXPECT_TRUE(stick->StartTouch);
  EXPECT_FALSE(stick->MoveFlag);  // a touch alone does not walk
  t.Step(30);
  Up();
  EXPECT_EQ(Base(), kHome);
  EXPECT_EQ(Knob(), kTouchScreen);  // the knob is centred where the base was
  t.Step(30);
  EXPECT_EQ(player().position(), Vec3(1, 0, 2));
  EXPECT_EQ(player().eulerAngles(), Vec3(0, 0, 0));
  EXPECT_TRUE(stick->StartTouch);  // never cleared
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

struct DragCase {
  const char* name;
  std::vector<Vec2> drags;  // canvas points, after a touch at kTouch
  Vec3 knob;                // screen position
  float heading;            // degrees about y
  Vec3 joyVec;
  float distance;
  Vec3 forward;
};

class DragTable : public Joystick, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, KnobHeadingAndDirection) {
  const DragCase& c = GetParam();
  Build(200);  // radius 100
  Down(kTouch);
  for (Vec2 d : c.drags) DragTo(d);
  ExpectNear(Knob(), c.knob);
  ExpectNear(stick->JoyVec, c.joyVec, 1e-5f);
  EXPECT_NEAR(stick->stickDistance, c.distance, 1e-3);
  // Straight down may come out as 180 or -180: the same facing.
  EXPECT_NEAR(std::fabs(player().eulerAngles().y), std::fabs(c.heading), 1e-3);
  EXPECT_EQ(player().eulerAngles().x, 0.0f);
  EXPECT_EQ(player().eulerAngles().z, 0.0f);
  ExpectNear(player().forward(), c.forward, 1e-5f);
  EXPECT_TRUE(stick->MoveFlag);
  EXPECT_TRUE(stick->isPlayerMoving);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTable,
    ::testing::Values(DragCase{"right30", {{330, 1200}}, {330, 720, 0}, 90, {1, 0, 0}, 30, {1, 0, 0}},
                      DragCase{"right250", {{550, 1200}}, {400, 720, 0}, 90, {1, 0, 0}, 250, {1, 0, 0}},
                      DragCase{"left60", {{240, 1200}}, {240, 720, 0}, -90, {-1, 0, 0}, 60, {-1, 0, 0}},
                      DragCase{"up", {{300, 1100}}, {300, 820, 0}, 0, {0, 1, 0}, 100, {0, 0, 1}},
                      DragCase{"down", {{300, 1500}}, {300, 620, 0}, 180, {0, -1, 0}, 300, {0, 0, -1}},
                      DragCase{"upRight", {{330, 1160}}, {330, 760, 0}, 36.8699f, {0.6f, 0.8f, 0}, 50, {0.6f, 0, 0.8f}},
                      // Back exactly onto the touch point: no direction, the knob on the touch point and
                      // the heading 0.
                      DragCase{
                          "backOntoTheTouch", {{330, 1200}, {300, 1200}}, {300, 720, 0}, 0, {0, 0, 0}, 0, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoystickHeading, StraightDownFacesTheSameWayWhicheverSignTheHeadingTakes) {
  TestRuntime t;
  Object& a = t.runtime.CreateObject("a");
  Object& b = t.runtime.CreateObject("b");
  a.SetEulerAngles({0, 180, 0});
  b.SetEulerAngles({0, -180, 0});
  ExpectNear(a.forward(), b.forward(), 1e-6f);
  ExpectNear(a.right(), b.right(), 1e-6f);
}

TEST_F(Joystick, ReleaseStopsTheWalkCentresTheKnobAndSendsTheBaseHome) {
  Build();
  Down(kTouch);
  DragTo({550, 1200});
  Up();
  EXPECT_EQ(stick->JoyVec, Vec3(0, 0, 0));
  EXPECT_FALSE(stick->MoveFlag);
  EXPECT_FALSE(stick->isPlayerMoving);
  EXPECT_EQ(Knob(), kTouchScreen);
  EXPECT_EQ(Base(), kHome);
  const Vec3 stopped = player().position();
  t.Step(60);
  EXPECT_EQ(player().position(), stopped);
  EXPECT_NEAR(player().eulerAngles().y, 90, 1e-4);  // keeps the last drag's heading
}

TEST_F(Joystick, WalksFiveUnitsASecondWhateverMoveSpeedHolds) {
  Build();
  Down(kTouch);
  stick->MoveSpeed = 40;
  DragTo({550, 1200});  // facing +x; this frame walks too
  t.Step(59);
  ExpectNear(player().position(), {1 + 5, 0, 2}, 1e-3f);
  stick->MoveSpeed = 0;
  t.Step(30);
  ExpectNear(player().position(), {1 + 7.5f, 0, 2}, 1e-3f);
}

TEST_F(Joystick, StandsStillWhileTimeIsFrozen) {
  Build();
  Down(kTouch);
  DragTo({300, 1100});  // facing +z
  const Vec3 before = player().position();
  Time::timeScale = 0;
  t.Step(60);
  EXPECT_EQ(player().position(), before);
  Time::timeScale = 1;
  t.Step(60);
  ExpectNear(player().position(), before + Vec3{0, 0, 5}, 1e-3f);
}

TEST_F(Joystick, ThreeNextRoomStagesShowStage3) {
  Build();
  stick->NextRoomStage();
  stick->NextRoomStage();
  stick->NextRoomStage();
  EXPECT_EQ(stick->StageNum, 3);
  EXPECT_EQ(t.runtime.Find("StageNumText")->GetComponent<Text>()->text, "STAGE 3");
  EXPECT_EQ(t.log.Count("Get Next Room"), 3);
}

TEST_F(Joystick, AutoButtonTogglesTheSwitchAndTheTwoPlayerHandlersDoNothing) {
  Build();
  stick->AutoButton();
  EXPECT_TRUE(stick->AutoChecking);
  stick->PlayerAutoButton();
  stick->PlayerMonsterTrgger();
  EXPECT_TRUE(stick->AutoChecking);
  stick->AutoButton();
  EXPECT_FALSE(stick->AutoChecking);
  EXPECT_EQ(player().position(), Vec3(1, 0, 2));
}

TEST_F(Joystick, InstanceFindsTheScenesJoystick) {
  Build();
  EXPECT_EQ(&JoystickMove::Instance(t.runtime), stick);
  EXPECT_EQ(&JoystickMove::Instance(t.runtime), stick);
}

TEST(JoystickInstance, WithNoJoystickOneIsMadeOnceAndKept) {
  TestRuntime t;
  t.AddScene("empty", [](Scene& s) { s.CreateObject("floor"); });
  t.Boot("empty");
  const std::size_t before = t.runtime.objectCount();
  JoystickMove& first = JoystickMove::Instance(t.runtime);
  JoystickMove& second = JoystickMove::Instance(t.runtime);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(t.runtime.objectCount(), before + 1);
  EXPECT_EQ(first.gameObject().name(), "JoystickMove");
  EXPECT_EQ(t.runtime.Find("JoystickMove"), &first.gameObject());
}

// A scene that leaves out one of the objects: the operation that needs it fails with an
// error naming the field, and the scene goes on.
struct MissingCase {
  const char* name;
  void (*clear)(JoystickMove&);
  const char* error;  // part of the logged line
  Vec3 base;          // where the base is left after a touch, a drag and a release
};

class MissingField : public Joystick, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingField, IsNamedInTheLog) {
  const MissingCase& c = GetParam();
  Build(200, [&](JoystickMove& j) { c.clear(j); });
  Down(kTouch);
  DragTo({550, 1200});
  Up();
  EXPECT_TRUE(t.log.HasErrorContaining(c.error)) << ::testing::PrintToString(t.log.Texts(LogLevel::Error));
  EXPECT_EQ(Base(), c.base);
  t.Step(10);  // frames go on
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MissingField,
    ::testing::Values(MissingCase{"Player", [](JoystickMove& j) { j.Player = Ref<Object>(); },
                                  "JoystickMove.Drag on \"JoystickMove\" failed: missing reference Player", kHome},
                      MissingCase{"Joystick", [](JoystickMove& j) { j.Joystick = Ref<Object>(); },
                                  // The release stops at the knob, before the base goes home.
                                  "JoystickMove.PointDown on \"JoystickMove\" failed: missing reference Joystick",
                                  kTouchScreen},
                      MissingCase{"Background", [](JoystickMove& j) { j.Background = Ref<Object>(); },
                                  "JoystickMove.Start on \"JoystickMove\" failed: missing reference Background",
                                  kHome}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joystick, AnUnassignedPlayerStillMovesTheKnob) {
  Build(200, [](JoystickMove& j) { j.Player = Ref<Object>(); });
  Down(kTouch);
  DragTo({330, 1200});
  EXPECT_EQ(Knob(), Vec3(330, 720, 0));
  EXPECT_TRUE(t.log.HasErrorContaining("missing reference Player"));
}

TEST_F(Joystick, ABaseOfHeightZeroKeepsTheKnobOnTheTouchPoint) {
  Build(0);
  Down(kTouch);
  for (Vec2 d : {Vec2{330, 1200}, Vec2{300, 1200}, Vec2{100, 1900}}) {
    DragTo(d);
    const Vec3 k = Knob();
    EXPECT_TRUE(std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z));
    EXPECT_EQ(k, kTouchScreen);
  }
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(Joystick, ADragBeforeAnyTouchStartsFromTheLastTouchPoint) {
  Build();
  // No touch yet: the last touch point is the screen's corner (0, 0).
  stick->Drag({PointerEvent::Kind::Drag, {300, UICanvas::kHeight - 400}});  // screen (300, 400)
  ExpectNear(stick->JoyVec, {0.6f, 0.8f, 0}, 1e-6f);
  EXPECT_NEAR(stick->stickDistance, 500, 1e-3);
  ExpectNear(Knob(), {60, 80, 0});
  EXPECT_NEAR(player().eulerAngles().y, 36.8699, 1e-3);

  // After a touch and a release the last touch point stays.
  Down(kTouch);
  Up();
  stick->Drag({PointerEvent::Kind::Drag, {kTouch.x, kTouch.y - 10}});
  ExpectNear(Knob(), kTouchScreen + Vec3{0, 10, 0});
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST(InertComponents, HaveTheirFieldsAndDoNothing) {
  TestRuntime t;
  MapManager* map = nullptr;
  t.AddScene("cards", [&](Scene& s) {
    Object& o = s.CreateObject("Managers");
    o.AddComponent<GameManagers>();
    map = &o.AddComponent<MapManager>();
    map->Map1 = s.CreateObject("Map1");
    map->PlayerPosition = s.CreateObject("PlayerPosition");
    o.AddComponent<NewBehaviourScript>();
    o.AddComponent<CardButtonScr>();
  });
  t.Boot("cards");
  t.Step(5);
  EXPECT_EQ(map->Map1->name(), "Map1");
  EXPECT_EQ(map->PlayerPosition->position(), Vec3(0, 0, 0));
  EXPECT_EQ(t.runtime.objectCount(), 3u);
  EXPECT_TRUE(t.log.lines.empty());
}

}  // namespace
}  // namespace slant::prototypes
