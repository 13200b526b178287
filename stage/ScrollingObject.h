#pragma once
// Moves its object steadily along the object's own up direction (straight up while it
// is not rotated). Rising hazards carry it; they stand still while time is frozen.
#include "engine/core/Component.h"

namespace slant::stage {

class ScrollingObject : public Component {
  SLANT_COMPONENT(ScrollingObject)
 public:
  // Units per second.
  float speed = 10.0f;

  void Update() override;
};

}  // namespace slant::stage
