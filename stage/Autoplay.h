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
//
// As a person (`human`), it plays as a player with good eyes and a fair reaction would:
// it sees only what is on screen (hazards below the view are unknown to it; a bar's swing
// and a block's rise it has watched), it looks `humanHorizon` seconds ahead, and it acts
// on what it saw `reactionSeconds` ago: from that sight it foresees where the runner and
// the hazards will be by now and decides, and after a press it waits to see the turn
// before it decides again.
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

  // Playing as a person, and how.
  bool human = false;
  float reactionSeconds = 0.25f;
  float humanHorizon = 2.0f;
  float humanMargin = 0.12f;

  void OnInput(Runtime& runtime) override;

  // Turn buttons pressed so far.
  int presses() const { return presses_; }

 private:
  struct Obstacle {
    Vec2 centre;       // now, world units
    Vec2 halfExtents;  // box half extents (axis-aligned bound), world units
    float radius = 0;  // > 0 for a circle
    Vec2 velocity;     // steady drift, units per second
    // Sideways sway: x(t) = swayCentre + swayAmplitude × sin((now + t) × swayRate + swayPhase)
    // + swayOffset.
    bool sways = false;
    float swayCentre = 0, swayAmplitude = 0, swayRate = 0, swayPhase = 0, swayOffset = 0;
  };

  // What a person saw at `time`: the runner, its direction and the hazards on screen, as
  // they moved then.
  struct Sight {
    double time = 0;
    Vec2 runner;
    int direction = 0;  // 0 left, 1 right
    std::vector<Obstacle> obstacles;
  };

  void Gather(Runtime& runtime, Vec2 runnerPos, float reach);
  bool Blocked(Vec2 runnerPos, float t) const;
  // Plans from `start` moving in `direction` over `length` seconds: true when the best
  // path starts with a turn.
  bool BestStartsWithTurn(Vec2 start, int direction, float speed, float length, float fieldCentre);
  // The person's frame: records what is on screen and says whether, from what it saw a
  // reaction time ago, it turns now.
  bool PersonWantsTurn(Runtime& runtime, Vec2 runner, int direction, float speed, float fieldCentre);

  std::vector<Obstacle> obstacles_;
  std::vector<unsigned char> blocked_;  // [step][lattice]
  std::vector<int> value_;              // [step][lattice][direction]
  float runnerRadius_ = 0.35f;
  double now_ = 0.0;
  int presses_ = 0;
  float margin_ = 0.12f;  // the clearance of the plan being made

  std::vector<Sight> sights_;  // a ring of the last frames' sights
  std::size_t sightNext_ = 0;
  double lastPress_ = -1e9;
};

// One line about the play scene for the end of a run, for example
// "score 31.2, best 25, game over: no"; empty when the play scene is not running.
std::string DescribePlay(Runtime& runtime);

}  // namespace slant::stage
