#pragma once
// A backdrop tile that is sent back down by two of its heights once it has risen one
// height (y at or above the height of its box collider), so a pair stacked one height
// apart and rising together loops without a gap.
#include "engine/core/Component.h"

namespace slant::stage {

class BackgroundLoop : public Component {
  SLANT_COMPONENT(BackgroundLoop)
 public:
  void Awake() override;
  void Update() override;

 private:
  void Reposition();

  // The height of the box collider on the same object, before any scaling.
  float width = 0.0f;
};

}  // namespace slant::stage
