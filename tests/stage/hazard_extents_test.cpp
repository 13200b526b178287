// Everything the play scene sends up lies between the walls: every hazard template, copied
// at every spawn point and followed through its rise and a whole sway, keeps each shape
// it draws and each collider it touches with inside the field, and the body the runner
// can hit is the shape the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/game/Hazards.h"

namespace slant::scenes::game {
namespace {

struct Span {
  float lo, hi;
};

// The world x span of a box of `size` centred at `local` on `o`, turned with the object.
Span BoxSpan(const Object& o, Vec2 local, Vec2 size) {
  const Vec3 scale = o.lossyScale();
  const float r = o.rotation() * 3.14159265f / 180.0f;
  const Vec3 offset = RotateZ({local.x * scale.x, local.y * scale.y, 0}, o.rotation());
  const float hw = 0.5f * size.x * std::fabs(scale.x), hh = 0.5f * size.y * std::fabs(scale.y);
  const float half = hw * std::fabs(std::cos(r)) + hh * std::fabs(std::sin(r));
  const float x = o.position().x + offset.x;
  return {x - half, x + half};
}

void Walk(const Object& o, std::vector<const Object*>& out) {
  out.push_back(&o);
  for (const Object* c : o.children()) Walk(*c, out);
}

TEST(HazardExtents, EveryTemplateAtEverySpawnPointStaysBetweenTheWalls) {
  TestRuntime t;
  const std::vector<Template> templates = HazardTemplates();
  std::vector<std::pair<std::string, Object*>> copies;
  t.AddScene("Field", [&](Scene& s) {
    float y = 0;
    for (std::size_t k = 1; k < templates.size(); ++k)
      for (float x : kSpawnX) {
        Object* copy = s.runtime().Instantiate(templates[k], {x, y, 0});
        ASSERT_NE(copy, nullptr) << templates[k].name;
        copies.emplace_back(templates[k].name + " at x " + std::to_string(x), copy);
        y -= 6.0f;  // apart, so nothing touches anything else
      }
  });
  t.Boot("Field");
  ASSERT_EQ(copies.size(), 9u * kSpawnX.size());

  // The slowest sway turns in 2π / 0.9 s, about 7 s: follow every copy for longer than that.
  int checked = 0;
  std::vector<const Object*> parts;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    t.Step();
    for (const auto& [what, copy] : copies) {
      parts.clear();
      Walk(*copy, parts);
      for (const Object* o : parts) {
        for (const auto& c : o->components()) {
          Span span{0, 0};
          if (const auto* sprite = dynamic_cast<const Sprite*>(c.get()))
            span = BoxSpan(*o, {0, 0}, sprite->size);
          else if (const auto* box = dynamic_cast<const BoxCollider2D*>(c.get()))
            span = BoxSpan(*o, box->offset, box->size);
          else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(c.get()))
            span = BoxSpan(*o, circle->offset, {2 * circle->radius, 2 * circle->radius});
          else
            continue;
          ++checked;
          ASSERT_GE(span.lo, -kFieldHalfWidth)
              << what << ": " << o->name() << "'s " << c->TypeName() << " at frame " << frame;
          ASSERT_LE(span.hi, kFieldHalfWidth)
              << what << ": " << o->name() << "'s " << c->TypeName() << " at frame " << frame;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(HazardExtents, WhatTheRunnerCanHitIsTheShapeThatIsDrawn) {
  TestRuntime t;
  const std::vector<Template> templates = HazardTemplates();
  std::vector<Object*> copies;
  t.AddScene("Field", [&](Scene& s) {
    for (std::size_t k = 1; k < templates.size(); ++k)
      copies.push_back(s.runtime().Instantiate(templates[k], {0, -6.0f * static_cast<float>(k), 0}));
  });
  t.Boot("Field");
  for (Object* copy : copies) {
    const auto* solid = copy->GetComponent<Collider2D>();
    const auto* look = copy->GetComponent<Sprite>();
    ASSERT_TRUE(solid && look) << copy->name();
    ASSERT_FALSE(solid->isTrigger) << copy->name();
    Span body{0, 0};
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(solid))
      body = BoxSpan(*copy, box->offset, box->size);
    else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(solid))
      body = BoxSpan(*copy, circle->offset, {2 * circle->radius, 2 * circle->radius});
    const Span drawn = BoxSpan(*copy, {0, 0}, look->size);
    EXPECT_NEAR(body.lo, drawn.lo, 0.01f) << copy->name();
    EXPECT_NEAR(body.hi, drawn.hi, 0.01f) << copy->name();
    EXPECT_NEAR(look->size.y,
                solid->gameObject().GetComponent<BoxCollider2D>()
                    ? solid->gameObject().GetComponent<BoxCollider2D>()->size.y
                    : 2 * solid->gameObject().GetComponent<CircleCollider2D>()->radius,
                0.01f)
        << copy->name();
  }
}

}  // namespace
}  // namespace slant::scenes::game
