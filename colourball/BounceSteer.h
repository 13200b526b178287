#pragma once
// Steers the bouncing ball sideways: two hold buttons (left, right) or a drag anywhere,
// which moves the ball by as much as the finger moves. The ball stays inside the field.
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace slant::colourball {

class BounceSteer : public Component {
  SLANT_COMPONENT(BounceSteer)
 public:
  Ref<Rigidbody2D> rb{"rb"};
  // Sideways speed while a button is held, units per second.
  float moveSpeed = 7.0f;
  // The ball's x stays within [-fieldHalfWidth, fieldHalfWidth].
  float fieldHalfWidth = 3.6f;
  // World units per canvas pixel of drag (the view's width over the canvas width).
  float unitsPerPixel = 0.0073f;

  void Update() override;

  // The buttons, held: press and release.
  void LeftDown();
  void RightDown();
  void SteerUp();
  // A drag anywhere.
  void DragDown(const PointerEvent& e);
  void DragMove(const PointerEvent& e);
  void DragUp();

  int direction() const { return direction_; }

 private:
  int direction_ = 0;  // -1 left, +1 right, 0 none
  bool dragging_ = false;
  float dragTargetX_ = 0.0f;
  float lastPointerX_ = 0.0f;
};

}  // namespace slant::colourball
