#pragma once
// Carries the platform-field settings with their own defaults; no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace slant::colourball {

class MgrManager : public Component {
  SLANT_COMPONENT(MgrManager)
 public:
  Template platformPrefab;
  int numberOfPlatforms = 10;
  float levelwidth = 10.0f;
  float minY = 0.2f;
  float maxY = 1.5f;
};

}  // namespace slant::colourball
