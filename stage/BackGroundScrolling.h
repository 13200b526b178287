#pragma once
// A backdrop that climbs from its start at `speed` units per second and jumps back every
// `posValue` units, in step with the app's running time (it stops while time is frozen).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant::stage {

class BackGroundScrolling : public Component {
  SLANT_COMPONENT(BackGroundScrolling)
 public:
  // The scene sets the climbing speed (units per second, 1 to 20; values outside are
  // brought into that range with a logged note) and the cycle length (units, above 0).
  BackGroundScrolling() = default;
  BackGroundScrolling(float climbSpeed, float cycleLength);

  void Start() override;
  void Update() override;

 private:
  float speed = 3.0f;
  float posValue = 0.0f;
  Vec2 startPos{};
  float newPos = 0.0f;
};

}  // namespace slant::stage
