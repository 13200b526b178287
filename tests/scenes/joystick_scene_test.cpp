// The joystick room as a player meets it: a touch anywhere brings the stick under the
// finger, a drag walks the character, the door leads into the next room and counts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "prototypes/JoystickMove.h"
#include "prototypes/RoomDoor.h"
#include "scenes/Scenes.h"

namespace slant::scenes {
namespace {

using prototypes::JoystickMove;
using prototypes::RoomDoor;

class JoystickRoom : public ::testing::Test {
 protected:
  JoystickRoom() {
    t.AddScene("JoystickScene", BuildJoystickScene);
    t.Boot("JoystickScene");
    t.Step();
  }
  void Pointer(PointerEvent::Kind kind, Vec2 canvas) {
    t.runtime.input().QueuePointer({kind, canvas});
    t.Step();
  }
  Object& Named(const char* name) const { return *t.runtime.Find(name); }
  Vec3 ScreenPos(const char* name) const { return Named(name).GetComponent<RectTransform>()->screenPosition(); }
  const std::string& Label() const { return Named("StageNumText").GetComponent<Text>()->text; }
  RoomDoor& Door() const { return *Named("Door").GetComponent<RoomDoor>(); }

  TestRuntime t;
};

TEST_F(JoystickRoom, OpensOnStage1WithTheStickAtHomeAndNoErrors) {
  EXPECT_EQ(Label(), "STAGE 1");
  EXPECT_EQ(t.log.Count("Get Next Room"), 1);
  EXPECT_EQ(ScreenPos("Joystick"), ScreenPos("Background"));
  EXPECT_LT(ScreenPos("Background").y, 300.0f);  // near the bottom of the screen
  EXPECT_EQ(&JoystickMove::Instance(t.runtime), Named("JoystickMove").GetComponent<JoystickMove>());
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(JoystickRoom, ATouchAnywhereBringsTheStickUnderTheFinger) {
  const Vec3 home = ScreenPos("Background");
  for (Vec2 at : {Vec2{60, 80}, Vec2{540, 960}, Vec2{1000, 1880}}) {
    Pointer(PointerEvent::Kind::Down, at);
    EXPECT_EQ(ScreenPos("Background"), CanvasToScreen(at));
    EXPECT_EQ(ScreenPos("Joystick"), CanvasToScreen(at));
    Pointer(PointerEvent::Kind::Up, at);
    EXPECT_EQ(ScreenPos("Background"), home);
    EXPECT_EQ(ScreenPos("Joystick"), home);  // the knob rides home on the base
  }
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(JoystickRoom, WalkingThroughTheDoorLaysOutTheNextRoom) {
  const Vec3 entrance = Named("Player").position();
  const float firstDoor = Door().doorX();
  Pointer(PointerEvent::Kind::Down, {540, 1500});
  Pointer(PointerEvent::Kind::Drag, {540, 1400});  // straight up the screen: ahead
  // The doorway begins about 10.6 units ahead: a little over two seconds.
  t.RunFor(2.0f);
  EXPECT_EQ(Label(), "STAGE 1");
  t.RunFor(0.3f);
  EXPECT_EQ(Label(), "STAGE 2");
  EXPECT_EQ(t.log.Count("Get Next Room"), 2);
  EXPECT_NE(Door().doorX(), firstDoor);
  Pointer(PointerEvent::Kind::Up, {540, 1400});
  // Set down at the entrance, facing ahead as before.
  EXPECT_NEAR(Named("Player").position().x, entrance.x, 1e-4);
  EXPECT_LT(Named("Player").position().z, entrance.z + 0.3f * 5 + 0.1f);
  EXPECT_NEAR(Named("Player").eulerAngles().y, 0, 1e-4);
}

// Walking at a wall, in every direction (beside the door, in the far wall), the character
// stops at the wall's face: it stays in the room, on stage 1, however long the drag.
TEST_F(JoystickRoom, TheWallsHoldTheCharacterIn) {
  struct Walk {
    const char* name;
    Vec2 to;  // the drag from the middle of the screen, canvas pixels
  };
  const RoomDoor& d = Door();
  const float inside = d.roomHalfWidth - 0.5f;  // the character is one unit across
  for (const Walk& w : {Walk{"right", {300, 0}}, Walk{"left", {-300, 0}}, Walk{"back", {0, 300}},
                        Walk{"ahead beside the door", {-160, -300}}, Walk{"up and right", {300, -300}}}) {
    SCOPED_TRACE(w.name);
    Named("Player").SetPosition(d.entrance);
    Pointer(PointerEvent::Kind::Down, {540, 960});
    Pointer(PointerEvent::Kind::Drag, {540 + w.to.x, 960 + w.to.y});
    float widest = 0, deepest = 0, nearest = 0;
    for (int frame = 0; frame < 240; ++frame) {
      t.Step();
      const Vec3 p = Named("Player").position();
      widest = std::max(widest, std::fabs(p.x));
      deepest = std::max(deepest, p.z);
      nearest = std::min(nearest, p.z);
    }
    Pointer(PointerEvent::Kind::Up, {540, 960});
    EXPECT_LE(widest, inside + 1e-4f);
    EXPECT_LE(deepest, d.farWallZ - 0.5f + 1e-4f);
    EXPECT_GE(nearest, -6.0f + 0.5f - 1e-4f);
    EXPECT_GT(std::max({widest, deepest, -nearest}), inside - 0.2f) << "it got to a wall";
    EXPECT_EQ(Label(), "STAGE 1");
  }
}

// Against the far wall beside the door, a drag ahead and toward the door slides the
// character along the wall into the doorway: the next room.
TEST_F(JoystickRoom, ACharacterAtTheFarWallSlidesAlongItIntoTheDoor) {
  const RoomDoor& d = Door();
  Named("Player").SetPosition({d.doorX() - 3.0f, 0, d.farWallZ - 0.6f});
  Pointer(PointerEvent::Kind::Down, {540, 960});
  Pointer(PointerEvent::Kind::Drag, {540 + 200, 960 - 100});
  t.RunFor(2.0f);
  EXPECT_EQ(Label(), "STAGE 2");
}

TEST_F(JoystickRoom, TheFarWallClosesUpOnEitherSideOfTheDoor) {
  for (int room = 0; room < 8; ++room) {
    const RoomDoor& d = Door();
    const float outer = d.roomHalfWidth + d.wallThickness;
    const Object& left = Named("DoorWallLeft");
    const Object& right = Named("DoorWallRight");
    const float leftHalf = 0.5f * left.GetComponent<Sprite>()->size.x;
    const float rightHalf = 0.5f * right.GetComponent<Sprite>()->size.x;
    EXPECT_NEAR(left.position().x - leftHalf, -outer, 1e-4) << room;
    EXPECT_NEAR(left.position().x + leftHalf, d.doorX() - d.doorHalfWidth, 1e-4) << room;
    EXPECT_NEAR(right.position().x - rightHalf, d.doorX() + d.doorHalfWidth, 1e-4) << room;
    EXPECT_NEAR(right.position().x + rightHalf, outer, 1e-4) << room;
    EXPECT_NEAR(Named("Door").position().x, d.doorX(), 1e-6) << room;
    EXPECT_LE(std::fabs(d.doorX()) + d.doorHalfWidth, d.roomHalfWidth) << room;
    Door().NextRoom();
  }
  EXPECT_EQ(Label(), "STAGE 9");
}

}  // namespace
}  // namespace slant::scenes
