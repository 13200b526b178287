#pragma once
// Marks an object as a hazard. It has no behaviour: the game has no 3D physics, and the
// 3D collision notice it would answer does nothing anyway.
#include "engine/core/Component.h"

namespace slant::stage {

class EnemyObj : public Component {
  SLANT_COMPONENT(EnemyObj)
};

}  // namespace slant::stage
