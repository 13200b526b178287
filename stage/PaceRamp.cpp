/*
 * Adds up scaled play time and turns it into a speed multiplier, which RisePace applies once in
 * Awake, so later growth leaves that hazard's speed alone.
 */
#include "stage/PaceRamp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "stage/ScrollingObject.h"

namespace slant::stage {

void PaceRamp::Update() { seconds_ += static_cast<double>(Time::deltaTime); }

float PaceRamp::FactorAt(double seconds) const {
  const double cap = std::max(1.0, static_cast<double>(maxFactor));
  // A zero, negative or NaN ramp gives the full cap without dividing by it.
  if (!(rampSeconds > 0.0f)) return static_cast<float>(cap);
  const double t = std::max(0.0, seconds);
  // With a cap of 1.5 and a ramp of 90, 90 seconds gives 1.5 - 0.5 × 0.368, about 1.32.
  return static_cast<float>(cap - (cap - 1.0) * std::exp(-t / static_cast<double>(rampSeconds)));
}

void RisePace::Awake() {
  PaceRamp* pace = PaceRamp::instance.get();
  if (!pace) return;
  if (auto* rise = gameObject().GetComponent<ScrollingObject>()) rise->speed *= pace->factor();
}

}  // namespace slant::stage
