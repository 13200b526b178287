#pragma once
// A second pickup: vanishes when an object tagged "Player" touches it. Nothing is counted.
#include "engine/core/Component.h"

namespace slant::stage {

class cointScript : public Component {
  SLANT_COMPONENT(cointScript)
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace slant::stage
