#pragma once
// A headless runtime with the 2D world, and a component that records the contact notices
// its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant::physics_test {

class Contacts : public Component {
  SLANT_COMPONENT(Contacts)

 public:
  struct Hit {
    bool trigger = false;
    std::string otherTag;     // the other collider's object, as the game reads it
    std::string ownCollider;  // the object of the collider this side touched with
    Vec2 relativeVelocity{};  // collisions only
  };
  std::vector<Hit> hits;
  // Optional reactions, run after the hit is recorded.
  std::function<void(Contacts&, Collider2D&)> onTrigger;
  std::function<void(Contacts&, Collision2D&)> onCollision;

  void OnTriggerEnter2D(Collider2D& other) override {
    hits.push_back({true, other.gameObject().tag, "", {}});
    if (onTrigger) onTrigger(*this, other);
  }
  void OnCollisionEnter2D(Collision2D& collision) override {
    hits.push_back(
        {false, collision.gameObject().tag, collision.otherCollider->gameObject().name(), collision.relativeVelocity});
    if (onCollision) onCollision(*this, collision);
  }
  int triggers() const {
    int n = 0;
    for (const Hit& h : hits) n += h.trigger ? 1 : 0;
    return n;
  }
  int collisions() const { return static_cast<int>(hits.size()) - triggers(); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  void Boot(SceneBuilder build) {
    runtime.RegisterScene("T", std::move(build));
    ASSERT_TRUE(runtime.BootScene(0));
  }
  // Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(Time::fixedDeltaTime);
  }

  // Scene helpers. Each returns the new object.
  static Object& Make(Scene& s, const std::string& name, const std::string& tag, Vec3 position) {
    Object& o = s.CreateObject(name);
    o.tag = tag;
    o.localPosition = position;
    o.AddComponent<Contacts>();
    return o;
  }
  static Rigidbody2D& Body(Object& o, Rigidbody2D::BodyType type, float gravityScale = 0.0f) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.bodyType = type;
    rb.gravityScale = gravityScale;
    return rb;
  }
  static BoxCollider2D& Box(Object& o, Vec2 size = {1, 1}, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  static CircleCollider2D& Circle(Object& o, float radius = 0.5f, bool trigger = false) {
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
  }
  static Contacts& ContactsOf(Object& o) { return *o.GetComponent<Contacts>(); }

  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime{platform, prefs};
  Physics2D& physics = runtime.AddSystem<Physics2D>();
  LogCapture log;
};

}  // namespace slant::physics_test
