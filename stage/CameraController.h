#pragma once
// After every frame, puts its object at the target's position plus `offset` in x and y,
// keeping the object's own depth.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::stage {

class CameraController : public Component {
  SLANT_COMPONENT(CameraController)
 public:
  Ref<Object> target{"target"};
  // Added to the target's position; its z is not used.
  Vec3 offset{};

  void LateUpdate() override;
};

}  // namespace slant::stage
