#pragma once
// A bounce platform: a body that comes down onto it leaves moving up at jumpForce, its
// sideways speed unchanged.
#include "engine/core/Component.h"

namespace slant::colourball {

class Platform : public Component {
  SLANT_COMPONENT(Platform)
 public:
  // Upward speed given to a body that lands on the platform, units per second.
  float jumpForce = 10.0f;

  void OnCollisionEnter2D(Collision2D& collision) override;
};

}  // namespace slant::colourball
