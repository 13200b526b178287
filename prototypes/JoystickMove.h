#pragma once
// The virtual joystick: steers a character on the ground of a 3D scene by touch. Where
// the finger goes down the stick base and knob jump under it; dragging pulls the knob
// toward the finger, never farther from the touch point than the base's radius, turns the
// character to face the drag direction and walks it forward at 5 units a second; releasing
// stops it, centres the knob on the base and sends the base home. It also counts stages on
// a label and keeps an automatic-mode switch that nothing reads.
//
// The base and knob live on the screen-space UI layer, where an element's position is its
// screen position (pixels from the bottom-left corner, depth 0).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace slant::prototypes {

class JoystickMove : public Component {
  SLANT_COMPONENT(JoystickMove)

 private:
  // The joystick that Instance returns.
  static inline Ref<JoystickMove> instance{"instance"};

 public:
  // The character that is turned and moved.
  Ref<Object> Player{"Player"};
  // The character's animated object; its animator is looked up before the first frame.
  Ref<Object> PlayerAnimatior{"PlayerAnimatior"};
  // The stick knob.
  Ref<Object> Joystick{"Joystick"};
  // The stick base: a UI rectangle whose height sets the radius.
  Ref<Object> Background{"Background"};

 private:
  // Screen position where the finger went down.
  Vec3 StickFirstPosition{};
  // The base's home position, taken before the first frame.
  Vec3 StartingPosition{};

 public:
  // Unit direction from StickFirstPosition to the finger; 0 when released.
  Vec3 JoyVec{};

 private:
  // Half the base rectangle's height, pixels.
  float StickRadius = 0.0f;

 public:
  // Set while the finger drags; makes the per-frame step walk.
  bool MoveFlag = false;
  // The character's animator, set before the first frame; no operation reads it.
  Ref<Animator> moreanimator{"moreanimator"};
  // Set before the first frame; no operation reads it.
  std::vector<std::string> animations;

 private:
  // The 3D rigid body on the joystick's own object; no operation reads it.
  Ref<Rigidbody> rb{"rb"};

 public:
  // Set to 3 before the first frame; no operation reads it (the walk uses 5).
  float MoveSpeed = 0.0f;
  // Cleared before the first frame; no operation reads it.
  bool animationCheck = false;
  // Set while the finger drags, cleared on release; no operation reads it.
  bool isPlayerMoving = false;
  // Set when the finger goes down, never cleared; no operation reads it.
  bool StartTouch = false;

 private:
  // The finger's last screen position during a drag.
  Vec3 DragPosition{};

 public:
  bool NextStageBool = false;      // no operation uses it
  Ref<Camera> thisCam{"thisCam"};  // no operation uses it

 private:
  // Set to (0, 0, 0) before the first frame; no operation reads it.
  Vec3 pos{};

 public:
  // Skill objects; no operation uses them.
  Ref<Object> Skillmotion1_1{"Skillmotion1_1"};
  Ref<Object> Skillmotion1_2{"Skillmotion1_2"};
  Ref<Object> Skillmotion1_3{"Skillmotion1_3"};
  Ref<Object> Skillmotion1_4{"Skillmotion1_4"};
  Ref<Object> Skillmotion1_5{"Skillmotion1_5"};
  Ref<Object> Skillmotion2_1{"Skillmotion2_1"};
  Ref<Object> Skillmotion2_2{"Skillmotion2_2"};
  Ref<Object> Skillmotion2_3{"Skillmotion2_3"};
  Ref<Object> Skillmotion3_1{"Skillmotion3_1"};
  Ref<Object> Skillmotion3_2{"Skillmotion3_2"};
  // The stage counter.
  std::int32_t StageNum = 0;
  // Shows the stage counter.
  Ref<Text> StageNumText{"StageNumText"};
  // The finger's distance from StickFirstPosition at the last drag, pixels.
  float stickDistance = 0.0f;
  // The automatic-mode switch; only AutoButton touches it.
  bool AutoChecking = false;

  // The scene's joystick: an active one of the loaded scenes, else a new object named
  // "JoystickMove" that carries one.
  static JoystickMove& Instance(Runtime& runtime);

  void Start() override;
  // Walks Player forward at 5 units a second while MoveFlag is set.
  void Update() override;

  // The touch area's pointer-down, drag and release.
  void PointDown();
  void Drag(const PointerEvent& event);
  void Drop();
  void AutoButton();
  // Do nothing.
  void PlayerAutoButton();
  void PlayerMonsterTrgger();
  // Counts a stage and shows it: "STAGE " and the count.
  void NextRoomStage();
};

}  // namespace slant::prototypes
