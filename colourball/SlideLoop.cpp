/*
 * Keeps the object's x within one period of its start, wrapping in either direction.
 */
#include "colourball/SlideLoop.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::colourball {

void SlideLoop::Start() { startX_ = transform().localPosition.x; }

void SlideLoop::Update() {
  if (!(period > 0.0f)) return;
  float x = transform().localPosition.x + speed * Time::deltaTime - startX_;
  // With period 5, 5.5 becomes 0.5 and -0.5 becomes 4.5.
  x -= std::floor(x / period) * period;  // into [0, period)
  transform().localPosition.x = startX_ + x;
}

}  // namespace slant::colourball
