/*
 * Turns touch events into a heading and a walk flag that the per-frame step acts on. PointDown
 * fixes the origin, StickFirstPosition; Drag measures from it to place the knob, turn the
 * character and set MoveFlag; Drop clears the flag. Start has to run before any touch, because it
 * records the base's home position and the stick radius.
 */
#include "prototypes/JoystickMove.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace slant::prototypes {
namespace {

// The UI rectangle of the object a field holds; an object off the UI layer is an error
// naming the field.
RectTransform& UiRect(const Ref<Object>& field) {
  if (auto* r = field->GetComponent<RectTransform>()) return *r;
  throw std::runtime_error(std::string(field.name()) + " has no RectTransform");
}

}  // namespace

JoystickMove& JoystickMove::Instance(Runtime& runtime) {
  if (!instance) {
    instance = runtime.FindObjectOfType<JoystickMove>();
    if (!instance) instance = runtime.CreateObject("JoystickMove").AddComponent<JoystickMove>();
  }
  return *instance;
}

void JoystickMove::Start() {
  StartTouch = false;
  pos = Vec3{0, 0, 0};
  animationCheck = false;
  StartingPosition = UiRect(Background).screenPosition();
  rb = gameObject().GetComponent<Rigidbody>();
  StickRadius = 0.5f * UiRect(Background).height();
  MoveSpeed = 3.0f;
  moreanimator = PlayerAnimatior->GetComponent<Animator>();
  animations = {"Walk", "Attack", "Active", "Passive", "Idle"};
}

void JoystickMove::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02 s frame moves
  // 0.1 units.
  if (MoveFlag) Player->Translate(Vec3{0, 0, 1} * (5.0f * Time::deltaTime));
}

void JoystickMove::PointDown() {
  const Vec3 p = CanvasToScreen(input().pointerPosition());
  StartTouch = true;
  UiRect(Background).SetScreenPosition(p);
  UiRect(Joystick).SetScreenPosition(p);
  StickFirstPosition = p;
}

void JoystickMove::Drag(const PointerEvent& event) {
  const Vec3 d = ScreenPosition(event);
  isPlayerMoving = true;
  MoveFlag = true;
  DragPosition = d;
  const Vec3 delta = d - StickFirstPosition;
  const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // A finger still on the touch point has no direction, so the tiny length gives zero instead of a
  // division by zero.
  JoyVec = length > 0.00001f ? delta * (1.0f / length) : Vec3{0, 0, 0};
  stickDistance = length;
  // Only the knob's offset is capped: with a radius of 100 and the finger 250 away, the knob sits
  // 100 out while stickDistance stays 250.
  const float r = stickDistance < StickRadius ? stickDistance : StickRadius;
  UiRect(Joystick).SetScreenPosition(StickFirstPosition + JoyVec * r);
  // Passing x first measures the angle clockwise from screen up, in degrees: a drag up gives 0,
  // one to the right 90.
  const float heading = std::atan2(JoyVec.x, JoyVec.y) * 57.29578f;
  Player->SetEulerAngles({0, heading, 0});
}

void JoystickMove::Drop() {
  isPlayerMoving = false;
  JoyVec = Vec3{0, 0, 0};
  MoveFlag = false;
  UiRect(Joystick).SetScreenPosition(StickFirstPosition);
  UiRect(Background).SetScreenPosition(StartingPosition);
}

void JoystickMove::AutoButton() { AutoChecking = !AutoChecking; }

void JoystickMove::PlayerAutoButton() {}

void JoystickMove::PlayerMonsterTrgger() {}

void JoystickMove::NextRoomStage() {
  Debug::Log("Get Next Room");
  StageNum += 1;
  StageNumText->text = "STAGE " + std::to_string(StageNum);
}

}  // namespace slant::prototypes
