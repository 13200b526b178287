/*
 * Turns each press into a jump, releasing the ball's collider before the first one.
 */
#include "colourball/JumpTapArea.h"

namespace slant::colourball {

void JumpTapArea::OnPointerDown(const PointerEvent&) {
  Player& ball = *player;
  if (!playStarted_) {
    playStarted_ = true;
    ball.GameStartZones();
  }
  ball.PlayerJump();
}

}  // namespace slant::colourball
