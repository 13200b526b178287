/*
 * Turns button holds and drags into a sideways velocity, set each frame while the vertical speed
 * is left to physics. The handlers only record state; Update applies it.
 */
#include "colourball/BounceSteer.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace slant::colourball {

namespace {
// How fast the ball closes on the drag's target: per second, of the remaining distance.
constexpr float kDragCatchUp = 14.0f;
}  // namespace

void BounceSteer::Update() {
  Rigidbody2D& body = *rb;
  const Vec3 p = transform().position();
  float vx = static_cast<float>(direction_) * moveSpeed;
  // A drag overrides the buttons. With moveSpeed 7, a target 0.5 units away gives speed 7, and one
  // 2 units away gives 28, cut to 21.
  if (dragging_) vx = std::clamp((dragTargetX_ - p.x) * kDragCatchUp, -3 * moveSpeed, 3 * moveSpeed);
  // Only outward speed is cancelled, so the ball can still leave the edge.
  if ((p.x <= -fieldHalfWidth && vx < 0) || (p.x >= fieldHalfWidth && vx > 0)) vx = 0;
  if (p.x < -fieldHalfWidth || p.x > fieldHalfWidth)
    transform().SetPosition({std::clamp(p.x, -fieldHalfWidth, fieldHalfWidth), p.y, p.z});
  body.SetVelocity({vx, body.velocity().y});
}

void BounceSteer::LeftDown() { direction_ = -1; }
void BounceSteer::RightDown() { direction_ = 1; }
void BounceSteer::SteerUp() { direction_ = 0; }

void BounceSteer::DragDown(const PointerEvent& e) {
  dragging_ = true;
  lastPointerX_ = e.position.x;
  // Starting from the ball's own x keeps it from jumping to the finger.
  dragTargetX_ = transform().position().x;
}

void BounceSteer::DragMove(const PointerEvent& e) {
  if (!dragging_) return;
  dragTargetX_ =
      std::clamp(dragTargetX_ + (e.position.x - lastPointerX_) * unitsPerPixel, -fieldHalfWidth, fieldHalfWidth);
  lastPointerX_ = e.position.x;
}

void BounceSteer::DragUp() { dragging_ = false; }

}  // namespace slant::colourball
