/*
 * Steps the object by speed × deltaTime: 10 at 0.02 s gives 0.2 units.
 */
#include "stage/ScrollingObject.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::stage {

void ScrollingObject::Update() { transform().Translate(Vec3{0.0f, 1.0f, 0.0f} * speed * Time::deltaTime); }

}  // namespace slant::stage
