#pragma once
// Animator: marks the object that a character's animations would play on. It holds no
// clips and changes nothing on screen; a component can look it up on its object.
#include "engine/core/Component.h"

namespace slant {

class Animator : public Component {
  SLANT_COMPONENT(Animator)
};

}  // namespace slant
