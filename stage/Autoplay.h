#pragma once
// The autoplay pilot: a runtime system that steers the play scene's runner by pressing
// the same two turn buttons a player presses ("OnMouseButtonLeft", "OnMouseButtonRight").
//
// Every frame while enabled and a game is running (a runner and a stage manager exist,
// the game is not over and the pause panel is hidden), it predicts where the hazards
// (solid colliders on objects tagged "Enemy": rising blocks, swaying bars, the walls that
// travel with the camera) will be over the next `horizon` seconds, searches the runner's
// possible zigzags on a grid of `step`-second moves, and presses a button only when the
// best path starts with a turn. Steady frames do not allocate.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace slant::stage {

class AutoplayPilot : public RuntimeSystem {
 public:
  AutoplayPilot();

  bool enabled = false;
  // How far ahead the pilot looks, seconds, and the length of one move of its search.
  float horizon = 3.0f;
  float step = 0.1f;
  // Extra clearance kept from hazards, world units.
  float margin = 0.12f;

  void OnInput(Runtime& runtime) override;

  // Turn buttons pressed so far.
  int presses() const { return presses_; }

 private:
  struct Obstacle {
    Vec2 centre;       // now, world units
    Vec2 halfExtents;  // box half extents (axis-aligned bound), world units
    float radius = 0;  // > 0 for a circle
    Vec2 velocity;     // steady drift, units per second
    // Sideways sway: x(t) = swayCentre + swayAmplitude × sin((now + t) × swayRate) + swayOffset.
    bool sways = false;
    float swayCentre = 0, swayAmplitude = 0, swayRate = 0, swayOffset = 0;
  };

  void Gather(Runtime& runtime, Vec2 runnerPos, float reach);
  bool Blocked(Vec2 runnerPos, float t) const;

  std::vector<Obstacle> obstacles_;
  std::vector<unsigned char> blocked_;  // [step][lattice]
  std::vector<int> value_;              // [step][lattice][direction]
  float runnerRadius_ = 0.35f;
  double now_ = 0.0;
  int presses_ = 0;
};

// One line about the play scene for the end of a run, for example
// "score 31.2, best 25, game over: no"; empty when the play scene is not running.
std::string DescribePlay(Runtime& runtime);

}  // namespace slant::stage
