/*
 * Builds the play scene's hazards, pickups and pickup sparks from engine objects. A hazard starts
 * from a shared tagged root, which either holds its height or also rises, and then gets a collider
 * and a look on that root, with drawn details and pickups hung on it as children. Other code reads
 * what is set here: the opening takes a hazard's size from the root's own colliders and its timing
 * from the ScrollingObject speed, and the autopilot finds hazards by the "Enemy" tag. The finished
 * builders are listed in an order that callers index by number.
 */
#include "scenes/game/Hazards.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "scenes/Looks.h"
#include "scenes/Palette.h"
#include "stage/CoinLoop.h"
#include "stage/EnemyObj.h"
#include "stage/FieldSway.h"
#include "stage/PaceRamp.h"
#include "stage/PlayFeedback.h"
#include "stage/ScrollingObject.h"
#include "stage/cointScript.h"

namespace slant::scenes::game {

namespace {

using stage::CoinLoop;
using stage::cointScript;
using stage::EnemyObj;
using stage::FieldSway;
using stage::PickupSpark;
using stage::RisePace;
using stage::ScrollingObject;

// A decoration drawn on a hazard, at `local` from its centre.
Object& Detail(Scene& s, Object& parent, const char* name, Vec2 local, ShapeKind shape, Vec2 size, Color color,
               int order, float rotation = 0.0f) {
  // As a child the detail moves with its hazard, so only local values are set. It gets no collider
  // and no tag, so changing a detail never changes what is solid. The rotation is in degrees.
  Object& d = s.CreateObject(name, &parent);
  d.localPosition = {local.x, local.y, 0};
  d.localRotation = rotation;
  Look(d, shape, size, color, order);
  return d;
}

// A hazard's root: tagged "Enemy", moved through its transform by a kinematic body.
Object& HazardRoot(Scene& s, const char* name) {
  // The tag must sit on the object that holds the collider: the autopilot checks the collider's
  // own object for "Enemy" and does not look for the tag on its parents.
  Object& o = s.CreateObject(name);
  o.tag = "Enemy";
  auto& body = o.AddComponent<Rigidbody2D>();
  body.bodyType = Rigidbody2D::Kinematic;
  body.gravityScale = 0.0f;
  o.AddComponent<EnemyObj>();
  return o;
}

// The speed is upward, in units per second. The opening works out a start depth from it, and a
// hazard without a ScrollingObject is treated there as holding its height.
Object& Rising(Scene& s, const char* name, float riseSpeed) {
  Object& o = HazardRoot(s, name);
  o.AddComponent<ScrollingObject>().speed = riseSpeed;
  o.AddComponent<RisePace>();  // later in a run, faster
  return o;
}

// Callers pass the same size they give to Look, so the drawn edge and the solid edge agree; change
// the two together.
BoxCollider2D& Solid(Object& o, Vec2 size) {
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = size;
  return box;
}

// A pickup that rides on a hazard: a trigger of `radius` carrying the pickup component
// `Vanish`, which removes it when the runner touches it.
template <typename Vanish>
Object& Pickup(Scene& s, Object& parent, const char* name, Vec2 local, float radius) {
  Object& c = s.CreateObject(name, &parent);
  c.localPosition = {local.x, local.y, 0};
  // The autopilot skips triggers, so it neither avoids pickups nor steers towards them.
  auto& touch = c.AddComponent<CircleCollider2D>();
  touch.isTrigger = true;
  touch.radius = radius;
  c.AddComponent<Vanish>();
  c.AddComponent<PickupSpark>();  // a chime and a burst where it is taken
  return c;
}

// The touch radius of 0.28 is half the drawn 0.56, so the coin is taken right at its visible edge.
void Coin(Scene& s, Object& parent, Vec2 local) {
  Object& c = Pickup<CoinLoop>(s, parent, "Coin", local, 0.28f);
  Look(c, ShapeKind::Circle, {0.56f, 0.56f}, palette::kGold, kPickupOrder);
  Detail(s, c, "Coin shine", {0, 0}, ShapeKind::Ring, {0.38f, 0.38f}, palette::kCoinShine, kPickupOrder + 1)
      .GetComponent<Sprite>()
      ->thickness = 0.05f;
}

// The touch radius of 0.34 is a little less than the drawn half width of 0.4, so the tips of the
// star reach past the area that counts as a touch.
void Star(Scene& s, Object& parent, Vec2 local) {
  Object& c = Pickup<cointScript>(s, parent, "Star", local, 0.34f);
  Look(c, ShapeKind::Star, {0.8f, 0.8f}, palette::kStar, kPickupOrder);
}

Object& Crate(Scene& s) {
  constexpr Vec2 kSize{1.2f, 1.2f};
  Object& o = Rising(s, "Crate", 2.1f);
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kAccent, kHazardOrder, 0.18f);
  // The face leaves a rim of 0.1 on each side. The brace, turned 45 degrees, spans about 0.5 from
  // the centre on each axis, so it stays within the crate's half size of 0.6.
  Detail(s, o, "Crate face", {0, 0}, ShapeKind::RoundedRect, {1.0f, 1.0f}, palette::kCrateDark, kHazardOrder + 1);
  Detail(s, o, "Crate brace", {0, 0}, ShapeKind::Rect, {1.25f, 0.16f}, palette::kAccent, kHazardOrder + 2, 45.0f);
  return o;
}

Object& Plank(Scene& s) {
  constexpr Vec2 kSize{2.2f, 0.55f};
  Object& o = Rising(s, "Plank", 1.8f);
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kTeal, kHazardOrder, 0.2f);
  // Derived from the plank's width so that 0.2 stays free at either end: 2.2 gives a stripe of
  // 1.8.
  Detail(s, o, "Plank stripe", {0, 0.08f}, ShapeKind::RoundedRect, {kSize.x - 0.4f, 0.12f}, palette::kPlankLight,
         kHazardOrder + 1);
  return o;
}

Object& Pillar(Scene& s) {
  constexpr Vec2 kSize{0.6f, 2.4f};
  Object& o = Rising(s, "Pillar", 2.5f);
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kPillar, kHazardOrder, 0.2f);
  Detail(s, o, "Pillar light", {-0.12f, 0}, ShapeKind::RoundedRect, {0.14f, kSize.y - 0.5f}, palette::kPillarLight,
         kHazardOrder + 1);
  return o;
}

Object& Boulder(Scene& s) {
  Object& o = Rising(s, "Boulder", 2.0f);
  constexpr float kRadius = 0.7f;
  // One radius drives the collider, the disc and the rim. Look takes full widths, hence the
  // doubling: 0.7 is drawn 1.4 across.
  o.AddComponent<CircleCollider2D>().radius = kRadius;
  Look(o, ShapeKind::Circle, {2 * kRadius, 2 * kRadius}, palette::kBoulder, kHazardOrder);
  Detail(s, o, "Boulder rim", {0, 0}, ShapeKind::Ring, {2 * kRadius, 2 * kRadius}, palette::kBoulderLight,
         kHazardOrder + 1)
      .GetComponent<Sprite>()
      ->thickness = 0.1f;
  Detail(s, o, "Boulder chip", {0.28f, 0.25f}, ShapeKind::Circle, {0.34f, 0.34f}, palette::kBoulderLight,
         kHazardOrder + 1);
  return o;
}

// Swaying bars hold their height: they come up the screen only as the runner slides down.
// The sweep leaves a little room between a bar's end and the wall at either turn.
Object& Sweeper(Scene& s, const char* name, float length, float swayRate) {
  // Built on the plain root and not on Rising: without a ScrollingObject, the opening and the
  // autopilot both take its rise as zero.
  Object& o = HazardRoot(s, name);
  auto& sway = o.AddComponent<FieldSway>();
  // Each bar its own point in the swing and a pace of its own around the kind's rate, so
  // bars never sweep in step.
  sway.phase = Random::Range(0.0f, 6.2831853f);
  // A rate of 0.9 becomes 0.72 to 1.125, and 1.6 becomes 1.28 to 2.0.
  sway.speed = swayRate * Random::Range(0.8f, 1.25f);
  // The farthest the bar's centre may go from the middle. A length of 2.4 gives 4.1 - 1.2 - 0.2 =
  // 2.7, so the bar's end stops at 3.9, short of the wall at 4.1.
  sway.amplitude = kFieldHalfWidth - 0.5f * length - 0.2f;
  Solid(o, {length, 0.5f});
  Look(o, ShapeKind::RoundedRect, {length, 0.5f}, palette::kBar, kHazardOrder, 0.25f);
  Detail(s, o, "Bar core", {0, 0}, ShapeKind::RoundedRect, {length - 0.3f, 0.16f}, palette::kBarGlow, kHazardOrder + 1);
  // The end discs have a radius of 0.25, so they are set in by that much and finish flush with the
  // collider: 0.95 + 0.25 = 1.2 for a bar of 2.4.
  const float end = 0.5f * length - 0.25f;
  Detail(s, o, "Bar end L", {-end, 0}, ShapeKind::Circle, {0.5f, 0.5f}, palette::kBarGlow, kHazardOrder + 2);
  Detail(s, o, "Bar end R", {end, 0}, ShapeKind::Circle, {0.5f, 0.5f}, palette::kBarGlow, kHazardOrder + 2);
  return o;
}

// The coins reach furthest sideways here: at the outermost spawn column their edge is at 2.5 +
// 1.15 + 0.28 = 3.93, which leaves under 0.2 to the wall at 4.1.
Object& CoinCrate(Scene& s) {
  Object& o = Rising(s, "Coin crate", 2.0f);
  constexpr Vec2 kSize{1.0f, 1.0f};
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kAccent, kHazardOrder, 0.15f);
  Detail(s, o, "Crate face", {0, 0}, ShapeKind::RoundedRect, {0.66f, 0.66f}, palette::kCrateDark, kHazardOrder + 1);
  // A column of coins just beside the crate, inside the walls wherever it spawns.
  for (int i = 0; i < 3; ++i) Coin(s, o, {1.15f, -0.9f + 0.9f * static_cast<float>(i)});
  return o;
}

Object& StarPlank(Scene& s) {
  Object& o = Rising(s, "Star plank", 1.9f);
  constexpr Vec2 kSize{1.8f, 0.55f};
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kTeal, kHazardOrder, 0.2f);
  Detail(s, o, "Plank stripe", {0, 0.08f}, ShapeKind::RoundedRect, {kSize.x - 0.4f, 0.12f}, palette::kPlankLight,
         kHazardOrder + 1);
  // The star hangs below the plank, so a runner coming down meets the plank first and has to go
  // round it.
  Star(s, o, {0, -1.1f});
  return o;
}

Object& LongBeam(Scene& s) {
  constexpr Vec2 kSize{3.0f, 0.5f};
  Object& o = Rising(s, "Long beam", 1.6f);
  Solid(o, kSize);
  Look(o, ShapeKind::RoundedRect, kSize, palette::kBeam, kHazardOrder, 0.2f);
  for (int i = 0; i < 5; ++i)
    Detail(s, o, "Beam mark", {-1.2f + 0.6f * static_cast<float>(i), 0}, ShapeKind::Rect, {0.18f, 0.5f},
           palette::kBeamDark, kHazardOrder + 1, 30.0f);
  return o;
}

Object& Sparks(Scene& s) {
  Object& o = s.CreateObject("Burst");
  o.AddComponent<stage::Burst>();
  constexpr int kSparks = 8;
  for (int i = 0; i < kSparks; ++i) {
    // Eight sparks stand 45 degrees apart on a circle of radius 0.2, round and star shapes
    // alternating; number 2 is a round one at (0, 0.2).
    const float a = 6.2831853f * static_cast<float>(i) / kSparks;
    Detail(s, o, "Spark", {0.2f * std::cos(a), 0.2f * std::sin(a)}, i % 2 ? ShapeKind::Star : ShapeKind::Circle,
           {0.22f, 0.22f}, i % 2 ? palette::kStar : palette::kCoinShine, kPickupOrder + 2);
  }
  return o;
}

}  // namespace

Template PickupBurst() { return Template{"Burst", Sparks}; }

// The position in this list is what callers draw, so the empty entry 0 must stay. FirstHazards
// draws 1 to 9, so an entry added at the end is not picked there until that range grows too.
std::vector<Template> HazardTemplates() {
  return {
      Template{},
      Template{"Crate", Crate},
      Template{"Plank", Plank},
      Template{"Pillar", Pillar},
      Template{"Boulder", Boulder},
      Template{"Sweeper", [](Scene& s) -> Object& { return Sweeper(s, "Sweeper", 2.4f, 0.9f); }},
      Template{"Swift sweeper", [](Scene& s) -> Object& { return Sweeper(s, "Swift sweeper", 1.6f, 1.6f); }},
      Template{"Coin crate", CoinCrate},
      Template{"Star plank", StarPlank},
      Template{"Long beam", LongBeam},
  };
}

}  // namespace slant::scenes::game
