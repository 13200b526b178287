/*
 * Lays the random platform strip once, handing the component's settings to LayPlatformField.
 */
#include "colourball/LevelGenerator.h"

#include "colourball/PlatformField.h"

namespace slant::colourball {

void LevelGenerator::Start() { LayPlatformField(*this, platformPrefab, numberOfPlatforms, levelwidth, minY, maxY); }

}  // namespace slant::colourball
