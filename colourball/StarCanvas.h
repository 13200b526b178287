#pragma once
// Marks the canvas of the stars; no fields and no behaviour.
#include "engine/core/Component.h"

namespace slant::colourball {

class StarCanvas : public Component {
  SLANT_COMPONENT(StarCanvas)
};

}  // namespace slant::colourball
