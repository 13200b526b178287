/*
 * Derives x from running time alone through XAt, so callers can predict the position Update will
 * set.
 */
#include "stage/FieldSway.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::stage {

void FieldSway::Start() {
  held_ = transform().position();
  // Needs held_ filled first, since Update writes its y and z.
  Update();
}

float FieldSway::XAt(double t) const {
  return centre + amplitude * static_cast<float>(std::sin(t * static_cast<double>(speed) + static_cast<double>(phase)));
}

void FieldSway::Update() { transform().SetPosition({XAt(Time::time), held_.y, held_.z}); }

}  // namespace slant::stage
