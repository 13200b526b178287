#pragma once
// Follows the target downward only: whenever the target is lower, the object drops to
// the target's height, keeping its x and z. It never moves up or sideways.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::stage {

class CameraFollow : public Component {
  SLANT_COMPONENT(CameraFollow)
 public:
  Ref<Object> target{"target"};
  float smoothSpeed = 0.3f;  // no operation reads it

  void Update() override;

 private:
  Vec3 currentVelocity{};  // no operation reads it
};

}  // namespace slant::stage
