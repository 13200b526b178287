#pragma once
// Marks a platform template's object; no fields and no behaviour.
#include "engine/core/Component.h"

namespace slant::colourball {

class PlatformPrefab : public Component {
  SLANT_COMPONENT(PlatformPrefab)
};

}  // namespace slant::colourball
