#pragma once
// MapManager: holds a map object and the object whose position marks where the player
// stands; it has no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::prototypes {

class MapManager : public Component {
  SLANT_COMPONENT(MapManager)
 public:
  Ref<Object> Map1{"Map1"};
  // Used for its position.
  Ref<Object> PlayerPosition{"PlayerPosition"};
};

}  // namespace slant::prototypes
