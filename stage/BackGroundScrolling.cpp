/*
 * Lifts a backdrop in a repeating climb computed afresh from running time, so rounding does not
 * build up from frame to frame. Update places the object relative to the position Start records,
 * so Start has to come first.
 */
#include "stage/BackGroundScrolling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace slant::stage {

BackGroundScrolling::BackGroundScrolling(float climbSpeed, float cycleLength) : posValue(cycleLength) {
  speed = std::clamp(climbSpeed, 1.0f, 20.0f);
  if (speed != climbSpeed) {
    char line[96];
    std::snprintf(line, sizeof line, "BackGroundScrolling: speed %g is outside 1 to 20; using %g",
                  static_cast<double>(climbSpeed), static_cast<double>(speed));
    Debug::LogError(line);
  }
}

void BackGroundScrolling::Start() {
  const Vec3 p = transform().position();
  startPos = {p.x, p.y};
  // The negated test rejects NaN as well as zero and negatives.
  if (!(posValue > 0.0f)) {
    // A cycle of no length has no position to wrap into: the backdrop stays where it is.
    Debug::LogError("BackGroundScrolling on \"" + gameObject().name() +
                    "\": posValue must be greater than 0; the backdrop stays still");
    enabled = false;
  }
}

void BackGroundScrolling::Update() {
  const double value = Time::time * static_cast<double>(speed);
  const double cycle = static_cast<double>(posValue);
  // With speed 3 and cycle 10, time 4 gives value 12, one whole cycle is taken off and wrapped is
  // 2.
  const double wrapped = value - std::floor(value / cycle) * cycle;
  // Rounding in the subtraction can land just outside the cycle.
  newPos = static_cast<float>(std::clamp(wrapped, 0.0, cycle));
  transform().SetPosition({startPos.x, startPos.y + newPos, 0.0f});
}

}  // namespace slant::stage
