#pragma once
// Slides its object sideways at a steady speed and sends it back by one period whenever it
// has moved a whole period from where it started, so a pattern that repeats every period
// runs on without a visible jump. Follows scaled time.
#include "engine/core/Component.h"

namespace slant::colourball {

class SlideLoop : public Component {
  SLANT_COMPONENT(SlideLoop)
 public:
  // Units per second, positive to the right.
  float speed = 2.0f;
  // Length of one repeat of the pattern, units; must be above 0.
  float period = 5.0f;

  void Start() override;
  void Update() override;

 private:
  float startX_ = 0.0f;
};

}  // namespace slant::colourball
