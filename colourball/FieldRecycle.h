#pragma once
// Keeps the bounce climb going past the end of the laid field: every platform copy (an
// object with a PlatformPrefab) that has fallen more than `below` units under the view's
// centre moves to a step above the highest one, its step and x drawn as the field's were
// (a step from [minY, maxY], then x from [-levelwidth, levelwidth], from the shared
// generator in that order). The field is collected in the first frame, after the
// generator has laid it; the platforms keep their components, so a recycled one is the
// same platform in a new place.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::colourball {

class FieldRecycle : public Component {
  SLANT_COMPONENT(FieldRecycle)
 public:
  // The main camera, following the ball upward.
  Ref<Object> view{"view"};
  // How far under the view's centre a platform may be before it moves up, world units;
  // more than half the view's height, so no platform moves in sight.
  float below = 10.0f;
  // The field's settings, as on its generator.
  float levelwidth = 3.0f;
  float minY = 0.2f;
  float maxY = 1.5f;

  void Update() override;

  // Platforms moved up so far, and the height of the highest one now.
  int recycled() const { return recycled_; }
  float top() const { return top_; }

 private:
  void Collect();
  // The field from lowest to highest, starting at `lowest_`: a ring, since the lowest
  // platform always goes to the top.
  std::vector<Ref<Object>> field_;
  std::size_t lowest_ = 0;
  bool collected_ = false;
  float top_ = 0.0f;
  int recycled_ = 0;
};

}  // namespace slant::colourball
