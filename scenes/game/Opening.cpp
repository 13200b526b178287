/*
 * Lays out the hazards that wait below the start of a run. For each one it draws a kind, a column
 * and a time gap, turns the wanted meeting time into a start depth, and then sinks the hazard
 * until a time-stepped check finds it clear of every place the runner could be in the calm
 * seconds. That check relies on the hazard having its collider, rise and sway components already,
 * and on its position being set before each call.
 */
#include "scenes/game/Opening.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "scenes/game/Hazards.h"
#include "stage/FieldSway.h"
#include "stage/ScrollingObject.h"

namespace slant::scenes::game {

namespace {

// The half extents of an object's solid colliders around its position, world units.
Vec2 SolidHalfExtents(const Object& o) {
  // Each collider counts as its offset plus its half size, so the box stays symmetric about the
  // object even when a collider is off centre. Only the object's own components are read, without
  // scale or rotation, and an object with no solid collider gives zero.
  Vec2 half{};
  for (const auto& c : o.components()) {
    if (!c->Is(ComponentKind::PhysicsShape)) continue;
    const auto& col = static_cast<const Collider2D&>(*c);
    if (col.isTrigger) continue;
    if (col.Is(ComponentKind::BoxShape)) {
      const auto& box = static_cast<const BoxCollider2D&>(col);
      half.x = std::max(half.x, std::fabs(col.offset.x) + 0.5f * box.size.x);
      half.y = std::max(half.y, std::fabs(col.offset.y) + 0.5f * box.size.y);
    } else if (col.Is(ComponentKind::CircleShape)) {
      const auto& circle = static_cast<const CircleCollider2D&>(col);
      half.x = std::max(half.x, std::fabs(col.offset.x) + circle.radius);
      half.y = std::max(half.y, std::fabs(col.offset.y) + circle.radius);
    }
  }
  return half;
}

}  // namespace

bool ReachesOpeningCone(const Object& hazard, const OpeningRules& rules) {
  const Vec2 half = SolidHalfExtents(hazard);
  const Vec3 at = hazard.position();
  const auto* rise = hazard.GetComponent<stage::ScrollingObject>();
  const float v = rise ? rise->speed : 0.0f;
  // A swaying bar may be anywhere in its sweep.
  float left = at.x - half.x, right = at.x + half.x;
  if (const auto* sway = hazard.GetComponent<stage::FieldSway>()) {
    left = sway->centre - sway->amplitude - half.x;
    right = sway->centre + sway->amplitude + half.x;
  }
  const float reach = rules.runnerRadius + rules.margin;
  constexpr float kStep = 1.0f / 120.0f;
  // Samples 120 times a second. A crate and the runner close at 4.2 units per second, or 0.035 per
  // sample, far less than their sizes, so no contact slips between samples. The small slack keeps
  // the last sample despite rounding in the summed time.
  for (float t = 0.0f; t <= rules.calmSeconds + 1e-4f; t += kStep) {
    const float runnerY = -rules.runnerSpeed * t;
    const float side = rules.runnerSpeed * t;
    const float y = at.y + v * t;
    // Height is tested first; only when the two overlap there does the sideways span matter, which
    // widens with time to 6.3 either side after 3 seconds.
    if (std::fabs(y - runnerY) >= half.y + reach) continue;
    if (right > -side - reach && left < side + reach) return true;
  }
  return false;
}

void FirstHazards(Scene& s, const std::vector<Template>& templates, const OpeningRules& rules) {
  Runtime& rt = s.runtime();
  float meet = rules.calmSeconds + Random::Range(rules.firstAfter, rules.firstAfterMax);
  for (int i = 0; i < rules.count; ++i) {
    // All three draws happen before any check, so a skipped hazard uses up as many random numbers
    // as a placed one. The upper bound is excluded, giving 1 to 9.
    const int kind = Random::Range(1, 10);
    const float x = kSpawnX[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kSpawnX.size())))];
    const float gap = Random::Range(rules.minGap, rules.maxGap);
    if (kind < static_cast<int>(templates.size())) {
      if (Object* hazard = rt.Instantiate(templates[static_cast<std::size_t>(kind)], {x, 0, 0})) {
        // Where it must start to reach the runner's height at `meet`, then deeper until it
        // keeps out of the calm cone.
        const auto* rise = hazard->GetComponent<stage::ScrollingObject>();
        // Both move towards each other, so their speeds add. A crate rising at 2.1 that should
        // meet at 3.2 seconds starts at -4.2 * 3.2 = -13.44. After 3 seconds it would be 0.84
        // below the runner, but 0.6 + 0.55 = 1.15 is needed, so two steps of 0.25 take it to
        // -13.94.
        float y = -(rules.runnerSpeed + (rise ? rise->speed : 0.0f)) * meet;
        hazard->SetPosition({x, y, 0});
        while (ReachesOpeningCone(*hazard, rules)) {
          y -= 0.25f;
          hazard->SetPosition({x, y, 0});
        }
      }
    }
    // Advances even when nothing was placed, which leaves a longer pause and does not pull the
    // later hazards forward.
    meet += gap;
  }
}

}  // namespace slant::scenes::game
