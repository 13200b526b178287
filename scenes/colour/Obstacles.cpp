#include "scenes/colour/Obstacles.h"

#include <cmath>
#include <string>

#include "colourball/Rotator.h"
#include "colourball/SlideLoop.h"
#include "colourball/StarCtrl.h"
#include "colourball/SweepBelowView.h"
#include "colourball/TagLikeBall.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "scenes/Looks.h"
#include "scenes/UiKit.h"

namespace slant::scenes::colour {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kObstacleOrder = 10;
constexpr float kThickness = 0.32f;
// Pieces per quarter of a ring: enough that the straight pieces read as a smooth arc.
constexpr int kArcPieces = 9;

// An obstacle piece's look: its straight ends are rounded off into a pill.
Sprite& PillLook(Object& o, ShapeKind shape, Vec2 size, Color color, int order) {
  return Look(o, shape, size, color, order, 0.5f * std::fmin(size.x, size.y));
}

// A piece of an obstacle: a trigger tagged with its colour, drawn in it (`solid` false:
// only drawn, as on a colour changer).
Object& Piece(Scene& s, Object& parent, int colour, Vec3 local, float rotation, Vec2 size,
              ShapeKind shape = ShapeKind::Rect, bool solid = true, int order = kObstacleOrder) {
  Object& o = Child(s, &parent, kColourNames[static_cast<std::size_t>(colour)], local, rotation);
  if (solid) {
    o.tag = kColourNames[static_cast<std::size_t>(colour)];
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
  }
  PillLook(o, shape, size, kColours[static_cast<std::size_t>(colour)], order);
  return o;
}

// Quarter `quarter` (0 to 3, counter-clockwise from `startDegrees`) of a ring of centre
// radius `radius`, in colour `colour`, as short straight pieces along the arc.
void Arc(Scene& s, Object& ring, int colour, float radius, float startDegrees, int quarter, float thickness,
         bool solid = true, int order = kObstacleOrder) {
  const float step = 90.0f / kArcPieces;
  // Each piece as wide as the arc's outer edge, so the pieces close up with no gaps.
  const float chord = 2.0f * (radius + 0.5f * thickness) * std::sin(0.5f * step * kPi / 180.0f);
  for (int i = 0; i < kArcPieces; ++i) {
    const float a = startDegrees + 90.0f * static_cast<float>(quarter) + step * (static_cast<float>(i) + 0.5f);
    const float r = a * kPi / 180.0f;
    Piece(s, ring, colour, {radius * std::cos(r), radius * std::sin(r), 0}, a + 90.0f, {chord * 1.06f, thickness},
          ShapeKind::Rect, solid, order);
  }
}

// A turning part: a kinematic body (its pieces move as one) with a spinner.
Object& Spinner(Scene& s, Object& root, const char* name, Vec3 local, float speed) {
  Object& o = Child(s, &root, name, local);
  auto& body = o.AddComponent<Rigidbody2D>();
  body.bodyType = Rigidbody2D::Kinematic;
  o.AddComponent<colourball::Rotator>().speed = speed;
  return o;
}

void Ring(Scene& s, Object& root, float radius, float speed, float thickness = kThickness, Vec3 at = {}) {
  Object& ring = Spinner(s, root, "Ring", at, speed);
  for (int q = 0; q < 4; ++q) Arc(s, ring, q, radius, 0.0f, q, thickness);
}

// Four arms from a hub, one per colour. `mirror` lays the colours clockwise, so two crosses
// turning opposite ways meet arm to arm in the same colour.
void Cross(Scene& s, Object& root, Vec3 at, float armLength, float speed, bool mirror = false) {
  Object& cross = Spinner(s, root, "Cross", at, speed);
  for (int k = 0; k < 4; ++k) {
    const float a = (mirror ? 180.0f - 90.0f * static_cast<float>(k) : 90.0f * static_cast<float>(k));
    const float r = a * kPi / 180.0f;
    const float mid = 0.5f * (armLength + 0.12f);
    Piece(s, cross, k, {mid * std::cos(r), mid * std::sin(r), 0}, a, {armLength - 0.12f, kThickness},
          ShapeKind::RoundedRect);
  }
  PillLook(Child(s, &cross, "Hub", {}), ShapeKind::Circle, {0.4f, 0.4f}, palette::kObstacleHub, kObstacleOrder + 1);
}

// A square frame, one side per colour.
void Square(Scene& s, Object& root, float halfSide, float speed) {
  Object& frame = Spinner(s, root, "Square", {}, speed);
  for (int k = 0; k < 4; ++k) {
    const float a = 90.0f * static_cast<float>(k);
    const float r = a * kPi / 180.0f;
    Piece(s, frame, k, {halfSide * std::cos(r), halfSide * std::sin(r), 0}, a + 90.0f,
          {2.0f * halfSide + kThickness, kThickness});
  }
}

// A bar of the four colours repeated, sliding sideways and wrapping by one repeat, so it
// runs on without end across the view; `lag` shifts its pattern back against the slide,
// units.
void Bar(Scene& s, Object& root, float y, float speed, float lag = 0.0f) {
  constexpr float kSection = 1.25f;
  constexpr int kRepeats = 4;
  Object& bar = Child(s, &root, "Bar", {0, y, 0});
  auto& body = bar.AddComponent<Rigidbody2D>();
  body.bodyType = Rigidbody2D::Kinematic;
  auto& slide = bar.AddComponent<colourball::SlideLoop>();
  slide.speed = speed;
  slide.period = 4.0f * kSection;
  const int sections = 4 * kRepeats;
  for (int i = 0; i < sections; ++i) {
    const float x =
        (static_cast<float>(i) - 0.5f * static_cast<float>(sections - 1)) * kSection - std::copysign(lag, speed);
    Piece(s, bar, i % 4, {x, 0, 0}, 0.0f, {kSection, kThickness});
  }
}

void Changer(Scene& s, Object& root, float y) {
  Object& changer = Child(s, &root, "ColorChanger", {0, y, 0});
  changer.tag = "ColorChanger";
  auto& c = changer.AddComponent<CircleCollider2D>();
  c.radius = kChangerRadius;
  c.isTrigger = true;
  // A wheel of the four colours round a white hub.
  for (int q = 0; q < 4; ++q) Arc(s, changer, q, 0.24f, 45.0f, q, 0.24f, false, kObstacleOrder + 2);
  PillLook(Child(s, &changer, "Hub", {}), ShapeKind::Circle, {0.26f, 0.26f}, palette::kChangerHub, kObstacleOrder + 3);
}

void Star(Scene& s, Object& root, Vec3 at) {
  Object& star = Child(s, &root, "Star", at);
  star.AddComponent<colourball::TagLikeBall>();
  auto& c = star.AddComponent<CircleCollider2D>();
  c.radius = 0.3f;
  c.isTrigger = true;
  auto& sound = Child(s, &star, "StarSound", {}).AddComponent<SoundSource>();
  sound.clip = SoundClip::Tone(1318.5f, 0.18f, Waveform::Triangle, 0.5f);
  Object& picture = Child(s, &star, "starSprite", {});
  auto& sp = PillLook(picture, ShapeKind::Star, {0.7f, 0.7f}, palette::kWhite, kObstacleOrder + 3);
  sp.innerRatio = 0.45f;
  auto& ctrl = star.AddComponent<colourball::StarCtrl>();
  ctrl.StarSound = sound;
  ctrl.starSprite = picture;
}

// An obstacle's root: its parts are added by `parts`, its changer goes `top` + the gap
// above the centre, its star at `star`.
template <typename Parts>
Template Obstacle(std::string name, float top, Vec3 star, Parts parts) {
  return Template{name, [name, top, star, parts](Scene& s) -> Object& {
                    Object& root = s.CreateObject(name);
                    root.AddComponent<colourball::SweepBelowView>();
                    parts(s, root);
                    Changer(s, root, top + kChangerAbove);
                    Star(s, root, star);
                    return root;
                  }};
}

}  // namespace

std::array<Template, 10> ObstacleTemplates() {
  return {{
      Obstacle("Colors1", 2.2f, {}, [](Scene& s, Object& r) { Ring(s, r, 2.05f, 80.0f); }),
      Obstacle("Colors2", 2.2f, {}, [](Scene& s, Object& r) { Ring(s, r, 2.05f, -95.0f); }),
      Obstacle("Colors3", 2.75f, {}, [](Scene& s, Object& r) { Ring(s, r, 2.6f, 65.0f); }),
      Obstacle("Colors4", 2.75f, {},
               [](Scene& s, Object& r) {
                 Ring(s, r, 2.6f, 55.0f);
                 Ring(s, r, 1.85f, 55.0f);
               }),
      Obstacle("Colors5", 1.9f, {0, -2.5f, 0},
               [](Scene& s, Object& r) {
                 Cross(s, r, {-1.5f, 0, 0}, 1.85f, 85.0f);
               }),
      Obstacle("Colors6", 1.9f, {0, -2.5f, 0},
               [](Scene& s, Object& r) {
                 Cross(s, r, {1.5f, 0, 0}, 1.85f, -85.0f);
               }),
      Obstacle("Colors7", 1.8f, {0, -2.4f, 0},
               [](Scene& s, Object& r) {
                 Cross(s, r, {-1.55f, 0, 0}, 1.6f, 75.0f);
                 Cross(s, r, {1.55f, 0, 0}, 1.6f, -75.0f, true);
               }),
      Obstacle("Colors8", 2.3f, {}, [](Scene& s, Object& r) { Square(s, r, 1.95f, 70.0f); }),
      Obstacle("Colors9", 0.2f, {0, -1.6f, 0}, [](Scene& s, Object& r) { Bar(s, r, 0.0f, 1.8f); }),
      Obstacle("Colors10", 1.4f, {0, -0.0f, 0},
               [](Scene& s, Object& r) {
                 // Both bars slide the same way, the upper one's pattern half a second
                 // behind the lower's: whatever its colour, a ball through the lower bar
                 // meets its colour in the upper one a steady tap later.
                 Bar(s, r, 1.25f, 1.5f, 0.75f);
                 Bar(s, r, -1.25f, 1.5f);
               }),
  }};
}

}  // namespace slant::scenes::colour
