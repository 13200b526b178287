#pragma once
// Marks the colour ball's start zone; no fields and no behaviour.
#include "engine/core/Component.h"

namespace slant::colourball {

class StartZone : public Component {
  SLANT_COMPONENT(StartZone)
};

}  // namespace slant::colourball
