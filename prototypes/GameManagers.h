#pragma once
// GameManagers: placed in a prototype scene; it has no fields and no behaviour.
#include "engine/core/Component.h"

namespace slant::prototypes {

class GameManagers : public Component {
  SLANT_COMPONENT(GameManagers)
};

}  // namespace slant::prototypes
