#pragma once
// A spinner: turns its object steadily in the screen plane, following scaled time, so it
// stands still while the time scale is 0.
#include "engine/core/Component.h"

namespace slant::colourball {

class Rotator : public Component {
  SLANT_COMPONENT(Rotator)
 public:
  // Degrees per second; positive turns counter-clockwise on screen, negative clockwise.
  float speed = 100.0f;

  void Update() override;
};

}  // namespace slant::colourball
