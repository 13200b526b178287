#pragma once
// Keeps its object's tag equal to the colour ball's current colour, so the ball may pass it
// whatever colour it wears (a star inside an obstacle: the ball takes it, it does not lose
// on it).
#include "engine/core/Component.h"

namespace slant::colourball {

class TagLikeBall : public Component {
  SLANT_COMPONENT(TagLikeBall)
 public:
  void Update() override;
};

}  // namespace slant::colourball
