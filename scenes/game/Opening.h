#pragma once
// The first hazards of a run, drawn from the shared random generator like the rest of
// the stream: five of them below the start, each of a random kind at a random spawn
// column. Each is placed by when it meets the runner's height: the first a little after
// the calm seconds, the next ones a second or so apart, and every one deep enough that it
// cannot reach anywhere the runner may be in the calm seconds, whichever way it turns.
// The dead zone then keeps their number.
#include <vector>

#include "engine/core/Scene.h"

namespace slant::scenes::game {

struct OpeningRules {
  int count = 5;
  // The runner starts at world (0, 0) and slides this many units per second down and
  // sideways; in its first `calmSeconds` it may be anywhere in the cone below the start
  // that this speed reaches.
  float runnerSpeed = 2.1f;
  float runnerRadius = 0.35f;
  float calmSeconds = 3.0f;
  // Extra room kept from the cone, world units.
  float margin = 0.2f;
  // When the first hazard meets the runner's height, seconds after the calm ones, and the
  // time between one and the next, each drawn in its range.
  float firstAfter = 0.2f, firstAfterMax = 0.9f;
  float minGap = 1.0f, maxGap = 1.6f;
};

// Places the opening's hazards from `templates` (entries 1 to 9, as the dead zone draws).
void FirstHazards(Scene& s, const std::vector<Template>& templates, const OpeningRules& rules = {});

// True when `hazard` (a hazard object just placed, not yet moved) can touch the runner's
// cone within the calm seconds: its solid colliders, its rise and its sway are taken into
// account.
bool ReachesOpeningCone(const Object& hazard, const OpeningRules& rules);

}  // namespace slant::scenes::game
