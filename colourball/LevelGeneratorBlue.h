#pragma once
// The twin of LevelGenerator, behaving exactly like it. A platform-field generator: before its first frame it fills a
// vertical strip with copies of a platform template (see PlatformField.h). The field's positions are absolute: the
// generator's own position does not move it.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace slant::colourball {

class LevelGeneratorBlue : public Component {
  SLANT_COMPONENT(LevelGeneratorBlue)
 public:
  Template platformPrefab;
  // How many copies to place; 0 or less places none. There is no upper bound but memory:
  // a huge count is the scene's own choice, and every copy is a live scene object.
  int numberOfPlatforms = 200;
  // Half the strip's width: x is drawn from [-levelwidth, levelwidth].
  float levelwidth = 3.0f;
  // Smallest and largest vertical step between successive platforms. With minY above maxY
  // every step is minY (the shared generator returns its lower end for such a range).
  float minY = 0.2f;
  float maxY = 1.5f;

  void Start() override;
};

}  // namespace slant::colourball
