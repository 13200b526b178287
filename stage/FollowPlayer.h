#pragma once
// Follows the player upward only: whenever the player is higher, the object rises to the
// player's height, keeping its x and z. It never moves down or sideways.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::stage {

class FollowPlayer : public Component {
  SLANT_COMPONENT(FollowPlayer)
 public:
  Ref<Object> player{"player"};

  void Update() override;
};

}  // namespace slant::stage
