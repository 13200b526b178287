#pragma once
// Rigidbody: marks an object as a 3D rigid body. The physics here is 2D (Box2D, in the
// x-y plane); a 3D body takes no part in it and nothing moves it. It exists so that a
// component can find the body it was placed with, as the joystick's set-up does.
#include "engine/core/Component.h"

namespace slant {

class Rigidbody : public Component {
  SLANT_COMPONENT(Rigidbody)
};

}  // namespace slant
