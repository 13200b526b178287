#pragma once
// The platform field that LevelGenerator and LevelGeneratorBlue lay before their first
// frame: copies of a platform template, each a random step higher than the one before and
// at a random sideways offset.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace slant::colourball {

// Places `count` copies of `platformPrefab` (none when `count` is 0 or less), starting from
// y = 0: per platform a step drawn from [minY, maxY], then x from [-levelwidth, levelwidth]
// (both from the shared generator, in that order), the step added to y, the copy placed at
// (x, y, 0). An unassigned template fails at the first copy, naming the field.
void LayPlatformField(const Component& generator, const Template& platformPrefab, int count, float levelwidth,
                      float minY, float maxY);

}  // namespace slant::colourball
