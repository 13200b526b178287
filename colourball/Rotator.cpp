#include "colourball/Rotator.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::colourball {

// About the object's own depth axis, relative to its current orientation.
void Rotator::Update() { transform().localRotation += speed * Time::deltaTime; }

}  // namespace slant::colourball
