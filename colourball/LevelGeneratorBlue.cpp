/*
 * Passes its own settings to the shared LayPlatformField once, at start.
 */
#include "colourball/LevelGeneratorBlue.h"

#include "colourball/PlatformField.h"

namespace slant::colourball {

void LevelGeneratorBlue::Start() { LayPlatformField(*this, platformPrefab, numberOfPlatforms, levelwidth, minY, maxY); }

}  // namespace slant::colourball
