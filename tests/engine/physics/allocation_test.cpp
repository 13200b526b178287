// A fixed step allocates nothing on the heap once the scene is steady: bodies moved through
// their transforms, contacts beginning and ending, notices delivered.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "PhysicsTestScene.h"

// Every heap allocation of this program is counted: malloc itself is interposed, so Box2D's
// own allocations count as well as operator new. Under the address sanitizer, which owns
// malloc, the count is not available and the test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define SLANT_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLANT_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef SLANT_COUNTS_ALLOCATIONS
#define SLANT_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> gAllocations{0};
}

#if SLANT_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
#endif

namespace slant::physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

// Counts notices without allocating.
class Tally : public Component {
  SLANT_COMPONENT(Tally)

 public:
  int triggers = 0;
  int collisions = 0;
  void OnTriggerEnter2D(Collider2D&) override { ++triggers; }
  void OnCollisionEnter2D(Collision2D& c) override { collisions += c.collider ? 1 : 0; }
};

TEST_F(PhysicsTest, ASteadyStepAllocatesNothing) {
  if (!SLANT_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
  constexpr int kPeriod = 40;  // steps for one trip of the hazards, up and back
  std::vector<Object*> hazards;
  Tally* tally = nullptr;
  Boot([&](Scene& s) {
    tally = &s.CreateObject("tally").AddComponent<Tally>();
    Object& floor = s.CreateObject("floor");
    floor.localPosition = {0, -5, 0};
    floor.AddComponent<BoxCollider2D>().size = {40, 1};
    floor.AddComponent<Tally>();
    for (int i = 0; i < 12; ++i) {
      const float x = -15.0f + 2.5f * static_cast<float>(i);
      Object& ball = s.CreateObject("ball");
      ball.localPosition = {x, -4, 0};
      ball.AddComponent<Rigidbody2D>();
      ball.AddComponent<CircleCollider2D>();
      ball.AddComponent<Tally>();
      Object& hazard = s.CreateObject("hazard");
      hazard.localPosition = {x, -2, 0};
      hazard.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
      hazard.AddComponent<BoxCollider2D>().size = {1, 1};
      hazard.AddComponent<Tally>();
      hazards.push_back(&hazard);
      Object& zone = s.CreateObject("zone");
      zone.localPosition = {x, 2, 0};
      zone.AddComponent<BoxCollider2D>().isTrigger = true;
      zone.AddComponent<Tally>();
    }
  });
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      const float dy = (i % kPeriod) < kPeriod / 2 ? 0.25f : -0.25f;  // up into the zones, then back
      for (Object* h : hazards) h->TranslateWorld({0, dy, 0});
      physics.Step(runtime);
    }
  };
  for (Object* h : hazards) h->GetComponent<Tally>()->triggers = 0;
  run(2 * kPeriod);  // warm-up: buffers and Box2D's pools reach their size

  int before = 0;
  for (Object* h : hazards) before += h->GetComponent<Tally>()->triggers;
  const long allocations = gAllocations.load();
  run(2 * kPeriod);
  const long made = gAllocations.load() - allocations;
  int after = 0;
  for (Object* h : hazards) after += h->GetComponent<Tally>()->triggers;

  EXPECT_EQ(made, 0);
  EXPECT_EQ(after - before, 2 * static_cast<int>(hazards.size()));  // the window did see contacts begin
  EXPECT_EQ(physics.bodyCount(), 1 + 3 * 12);
  (void)tally;
}

}  // namespace
}  // namespace slant::physics_test
