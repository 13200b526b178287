/*
 * Recomputes a sine sway from running time around the position Start records, so uneven frame
 * times add no drift.
 */
#include "stage/BarControll.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::stage {

void BarControll::Start() { pos = transform().position(); }

void BarControll::Update() {
  const double sway = static_cast<double>(delta) * std::sin(Time::time * static_cast<double>(speed));
  transform().SetPosition({pos.x + static_cast<float>(sway), pos.y, pos.z});
}

}  // namespace slant::stage
