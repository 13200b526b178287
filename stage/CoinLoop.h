#pragma once
// A pickup that vanishes when an object tagged "Player" touches it. Nothing is counted.
#include "engine/core/Component.h"

namespace slant::stage {

class CoinLoop : public Component {
  SLANT_COMPONENT(CoinLoop)
 public:
  bool CoinCheck = false;  // no operation uses it

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace slant::stage
