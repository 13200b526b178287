#include "colourball/PlatformField.h"

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace slant::colourball {

void LayPlatformField(const Component& generator, const Template& platformPrefab, int count, float levelwidth,
                      float minY, float maxY) {
  float y = 0.0f;
  for (int i = 0; i < count; ++i) {
    // With minY above maxY the shared generator gives minY every time: even steps of minY.
    const float step = Random::Range(minY, maxY);
    const float x = Random::Range(-levelwidth, levelwidth);
    y += step;
    if (!platformPrefab)
      throw std::runtime_error(std::string(generator.TypeName()) +
                               ": platformPrefab is unassigned; no platform placed");
    generator.Instantiate(platformPrefab, {x, y, 0.0f});
  }
}

}  // namespace slant::colourball
