#pragma once
// The run's pace: hazards that come up later in a run rise faster, gently, up to a cap.
// The pace factor at t seconds of play is
//
//   factor(t) = maxFactor - (maxFactor - 1) × exp(-t / rampSeconds)
//
// 1 at the start, rising quickest early and levelling off at maxFactor. The time counts
// scaled time only, so a pause or the game-over freeze does not speed the run up. A
// RisePace on a rising hazard multiplies its rise speed by the factor when it is made.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace slant::stage {

class PaceRamp : public Component {
  SLANT_COMPONENT(PaceRamp)
 public:
  // The pace ramp created last (the play scene has one).
  static inline Ref<PaceRamp> instance{"instance"};

  // The factor the pace levels off at (1 or more).
  float maxFactor = 1.5f;
  // Seconds of play for the factor to cover 63 % of the way from 1 to maxFactor.
  float rampSeconds = 90.0f;

  void Awake() override { instance = this; }
  void Update() override;

  // Seconds of play so far.
  double runSeconds() const { return seconds_; }
  // The factor now, and at `seconds` of play.
  float factor() const { return FactorAt(seconds_); }
  float FactorAt(double seconds) const;

 private:
  double seconds_ = 0.0;
};

// On a rising hazard: when the hazard is made, its ScrollingObject's speed is multiplied
// by the pace factor of the moment (nothing changes without a pace ramp in the scene).
class RisePace : public Component {
  SLANT_COMPONENT(RisePace)
 public:
  void Awake() override;
};

}  // namespace slant::stage
