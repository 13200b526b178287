#pragma once
// The play scene's hazards and pickups: the nine templates the dead zone copies into the
// stream, by their place in its list (entry 0 is never drawn and stays unassigned).
//
// World units: the play camera shows 16 units from top to bottom (9 across on a portrait
// screen); the runner slides 2.1 units per second down and 2.1 sideways. Rising hazards
// climb at 1.9 to 3.0 units per second, so they meet the runner at about 4 to 5 units per
// second; swaying bars hold their height and sweep across the field.
//
// Everything a template builds, drawn or colliding, lies between the walls at every spawn
// point and through every sway: the widest rising hazard (the long beam, 3 units) fits at
// the outermost spawn point, and a bar's sweep is sized to its length.
#include <array>
#include <vector>

#include "engine/core/Scene.h"

namespace slant::scenes::game {

// The walls' inner faces are this far either side of the field's middle (world x 0).
inline constexpr float kFieldHalfWidth = 4.1f;
// The spawn points' x, left to right: hazards come up anywhere from the middle to 2.5
// units either side of it.
inline constexpr std::array<float, 8> kSpawnX{-2.5f, -1.8f, -1.1f, -0.35f, 0.35f, 1.1f, 1.8f, 2.5f};

// Sorting orders of the play field, back to front.
inline constexpr int kBackdropOrder = -20;
inline constexpr int kWallOrder = 0;
inline constexpr int kHazardOrder = 10;
inline constexpr int kPickupOrder = 20;
inline constexpr int kRunnerOrder = 30;

// Ten entries: index 0 unassigned, then crate, plank, pillar, boulder, sweeper, swift
// sweeper, coin crate, star plank and long beam.
std::vector<Template> HazardTemplates();

// The sparks that fly where a coin or a star is taken.
Template PickupBurst();

}  // namespace slant::scenes::game
