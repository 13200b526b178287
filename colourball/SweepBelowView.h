#pragma once
// Removes its object once it lies far below the main camera: obstacles the ball has left
// behind for good, so a long game does not pile them up.
#include "engine/core/Component.h"

namespace slant::colourball {

class SweepBelowView : public Component {
  SLANT_COMPONENT(SweepBelowView)
 public:
  // How far below the camera's centre the object may fall before it goes, world units.
  float distance = 20.0f;

  void LateUpdate() override;
};

}  // namespace slant::colourball
