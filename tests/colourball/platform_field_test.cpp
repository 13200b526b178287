// Bounce platforms throw what lands on them up at their jumpForce; the platform field is
// laid before the first frame from the shared generator, step first, then x.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colourball/LevelGenerator.h"
#include "colourball/LevelGeneratorBlue.h"
#include "colourball/MgrManager.h"
#include "colourball/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestRuntime.h"

namespace slant::colourball {
namespace {

// ---- The bounce ---------------------------------------------------------------------

struct BounceCase {
  const char* name;
  Vec2 before;    // the body's velocity as it meets the platform
  bool expectUp;  // leaves at (before.x, jumpForce)
};

// The parameterised tests run under the name Speeds/Bounce, so the plain TEST(Bounce, ...) cases
// below can share the suite name without needing this fixture.
class Bounce : public ::testing::TestWithParam<BounceCase> {};

// The notice as the platform hears it: the other body's velocity relative to the platform.
TEST_P(Bounce, OnlyABodyComingDownIsThrownUp) {
  const BounceCase& c = GetParam();
  TestRuntime t;
  Platform* platform = nullptr;
  Rigidbody2D* body = nullptr;
  CircleCollider2D* ballCollider = nullptr;
  BoxCollider2D* platformCollider = nullptr;
  t.AddScene("S", [&](Scene& s) {
    Object& p = s.CreateObject("Platform");
    platformCollider = &p.AddComponent<BoxCollider2D>();
    platform = &p.AddComponent<Platform>();
    Object& ball = s.CreateObject("Ball");
    // Fifty units up, weightless and never stepped after Boot, the ball cannot meet the platform
    // through the physics; the hand-made notice is the one thing that can change its velocity.
    ball.localPosition = {0, 50, 0};
    body = &ball.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    ballCollider = &ball.AddComponent<CircleCollider2D>();
  });
  t.Boot("S");
  body->SetVelocity(c.before);
  Collision2D hit;
  // The notice is written from the platform's side: collider is the arriving body's, otherCollider
  // the platform's own. The platform stands still, so the relative velocity equals the ball's.
  hit.collider = ballCollider;
  hit.otherCollider = platformCollider;
  hit.relativeVelocity = c.before;
  platform->OnCollisionEnter2D(hit);
  // 10 is the platform's default jumpForce, which this test leaves alone. The sideways part must
  // survive and the fall speed must not matter: {2.5, -60} leaves at {2.5, 10}, just as {0, -0.01}
  // leaves at {0, 10}.
  const Vec2 expected = c.expectUp ? Vec2{c.before.x, 10.0f} : c.before;
  EXPECT_EQ(body->velocity(), expected);
}

// Level and BarelyRising pin the limit: a vertical speed of exactly 0 is still thrown up, while
// 0.001 upwards is already left alone.
INSTANTIATE_TEST_SUITE_P(Speeds, Bounce,
                         ::testing::Values(BounceCase{"SlowFall", {0, -0.01f}, true}, BounceCase{"Fall", {0, -5}, true},
                                           BounceCase{"FastFallSideways", {2.5f, -60}, true},
                                           BounceCase{"FallLeft", {-3, -1}, true}, BounceCase{"Level", {4, 0}, true},
                                           BounceCase{"Rising", {1, 3}, false},
                                           BounceCase{"BarelyRising", {0, 0.001f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body sits on the parent and the collider on the child. The platform must look for a body on
// the collider's own object and not climb to the parent, so the carrier keeps {1, -4}.
TEST(Bounce, ABodyWithoutARigidBodyOnTheCollidersObjectIsLeftAlone) {
  TestRuntime t;
  Platform* platform = nullptr;
  Rigidbody2D* body = nullptr;
  CircleCollider2D* childCollider = nullptr;
  t.AddScene("S", [&](Scene& s) {
    platform = &s.CreateObject("Platform").AddComponent<Platform>();
    Object& parent = s.CreateObject("Carrier");
    body = &parent.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    childCollider = &s.CreateObject("Child", &parent).AddComponent<CircleCollider2D>();
  });
  t.Boot("S");
  body->SetVelocity({1, -4});
  Collision2D hit;
  hit.collider = childCollider;
  hit.relativeVelocity = {1, -4};
  platform->OnCollisionEnter2D(hit);
  EXPECT_EQ(body->velocity(), (Vec2{1, -4}));
}

// Through the physics: a ball dropped onto a one-way platform bounces at jumpForce, again
// and again, keeping its sideways speed; thrown up from below it passes through.
TEST(Bounce, ABallOnAOneWayPlatformBouncesAndOneFromBelowPassesThrough) {
  TestRuntime t;
  Object *platform = nullptr, *ball = nullptr, *riser = nullptr;
  t.AddScene("S", [&](Scene& s) {
    platform = &s.CreateObject("Platform");
    auto& box = platform->AddComponent<BoxCollider2D>();
    // Centred on the origin, the box reaches up to y = 0.15, the height the riser has to clear at
    // the end.
    box.size = {40, 0.3f};
    box.oneWay = true;
    // Friction is zero here and on the ball, since any drag at a contact would eat into the
    // sideways speed that must stay within 0.001 of 1.
    box.friction = 0;
    // A value other than the default 10 shows that the bounce reads the field.
    platform->AddComponent<Platform>().jumpForce = 8;
    ball = &s.CreateObject("Ball");
    ball->localPosition = {0, 3, 0};
    ball->AddComponent<Rigidbody2D>().SetVelocity({1, 0});
    ball->AddComponent<CircleCollider2D>().friction = 0;
    riser = &s.CreateObject("Riser");
    // At x = 10 the riser starts beneath the same platform, which spans -20 to 20, but well to the
    // side of the ball.
    riser->localPosition = {10, -3, 0};
    riser->AddComponent<Rigidbody2D>().SetVelocity({0, 9});
    riser->AddComponent<CircleCollider2D>().radius = 0.2f;
  });
  t.Boot("S");
  float bestUp = 0;
  int bounces = 0;
  float lastVy = 0;
  for (int i = 0; i < 300; ++i) {
    t.Step();
    const float vy = ball->GetComponent<Rigidbody2D>()->velocity().y;
    // A bounce counts on the frame where the speed jumps from not rising to above 7. Later frames
    // of the same rise have lastVy above 0 and are not counted again; 7 leaves room below 8 for
    // gravity's pull within the frame.
    if (vy > 7 && lastVy <= 0) ++bounces;
    bestUp = std::max(bestUp, vy);
    lastVy = vy;
  }
  EXPECT_GE(bounces, 3);
  // The throw sets the speed and does not add to it, so the best upward speed stays near 8 however
  // many bounces there were.
  EXPECT_NEAR(bestUp, 8.0f, 0.3f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-3f);
  EXPECT_GT(ball->position().y, 0.0f) << "never fell through";
  EXPECT_GT(riser->position().y, 0.15f) << "the riser came up through";
}

// ---- The field ----------------------------------------------------------------------

Template PlatformCopy() {
  return Template{"Platform", [](Scene& s) -> Object& {
                    Object& o = s.CreateObject("Platform");
                    o.localRotation = 15.0f;  // a copy made "with no rotation" shows it
                    return o;
                  }};
}

// The defaults repeat the generators' own, so a test names just the options it changes. The
// generator stands away from the origin so that a field laid relative to it would show.
struct FieldOptions {
  int count = 200;
  float levelwidth = 3.0f;
  float minY = 0.2f;
  float maxY = 1.5f;
  bool prefab = true;
  Vec3 generatorAt{5, 7, 0};
};

template <typename Generator>
std::vector<Vec3> LayField(TestRuntime& t, const FieldOptions& o, std::uint64_t seed = 42) {
  t.AddScene("S", [&](Scene& s) {
    Object& g = s.CreateObject("Generator");
    g.localPosition = o.generatorAt;
    auto& gen = g.AddComponent<Generator>();
    if (o.prefab) gen.platformPrefab = PlatformCopy();
    gen.numberOfPlatforms = o.count;
    gen.levelwidth = o.levelwidth;
    gen.minY = o.minY;
    gen.maxY = o.maxY;
  });
  t.Boot("S");
  // Seeding comes after Boot and before the first Step, because the field is laid during that
  // step. Seeded here, it does not depend on draws made while the scene was built or by an earlier
  // test.
  Random::InitState(seed);
  t.Step();
  // The platforms are gathered in the order of the roots, which the tests take to be the order of
  // laying: field[0] is the lowest.
  std::vector<Vec3> field;
  for (Object* r : t.runtime.roots())
    if (r->name() == "Platform") {
      EXPECT_EQ(r->rotation(), 0.0f);
      field.push_back(r->position());
    }
  return field;
}

template <typename Generator>
class Field : public ::testing::Test {};
using Generators = ::testing::Types<LevelGenerator, LevelGeneratorBlue>;
// Each TYPED_TEST below runs once per generator, so both must offer the same fields and lay the
// same field from the same seed and options.
TYPED_TEST_SUITE(Field, Generators);

TYPED_TEST(Field, DefaultsLayTwoHundredPlatformsRisingByTheSteps) {
  TestRuntime t;
  const TypeParam defaults;
  EXPECT_EQ(defaults.numberOfPlatforms, 200);
  EXPECT_EQ(defaults.levelwidth, 3.0f);
  EXPECT_EQ(defaults.minY, 0.2f);
  EXPECT_EQ(defaults.maxY, 1.5f);
  const std::vector<Vec3> field = LayField<TypeParam>(t, {});
  ASSERT_EQ(field.size(), 200u);
  // Steps are measured from y = 0, so a field shifted by the generator's height of 7 would fail at
  // its first step. minX and maxX start beyond the opposite edges, so the first platform replaces
  // both.
  float y = 0, minX = 9, maxX = -9;
  for (const Vec3& p : field) {
    EXPECT_GE(p.y - y, 0.2f - 1e-4f);
    EXPECT_LE(p.y - y, 1.5f + 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
    y = p.y;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_GE(minX, -3.0f);
  EXPECT_LE(maxX, 3.0f);
  EXPECT_LT(minX, -2.5f) << "the whole width is used";
  EXPECT_GT(maxX, 2.5f);
  // The bounds are 200 steps at the extremes: 200 * 0.2 = 40 and 200 * 1.5 = 300.
  EXPECT_GE(field.back().y, 40.0f);
  EXPECT_LE(field.back().y, 300.0f);
  EXPECT_GE(field.front().y, 0.2f) << "the generator's own place does not move the field";
}

// A negative count must behave like zero: no platform, and no error in the log either.
TYPED_TEST(Field, ZeroOrNegativeCountsPlaceNothing) {
  for (int count : {0, -1, -200}) {
    TestRuntime t;
    EXPECT_TRUE(LayField<TypeParam>(t, {.count = count}).empty()) << count;
    EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
  }
}

TYPED_TEST(Field, EqualStepBoundsSpaceThePlatformsEvenly) {
  struct Case {
    float minY, maxY, expectStep;
  };
  // A range given upside down draws its lower end: every step is minY.
  for (const Case& c : {Case{0.8f, 0.8f, 0.8f}, Case{2.0f, 0.5f, 2.0f}}) {
    TestRuntime t;
    const std::vector<Vec3> field = LayField<TypeParam>(t, {.count = 25, .minY = c.minY, .maxY = c.maxY});
    ASSERT_EQ(field.size(), 25u);
    // The factor is i + 1 because the first platform is already one step above 0: with steps of
    // 0.8, platform 0 lies at 0.8 and platform 24 at 20.
    for (std::size_t i = 0; i < field.size(); ++i)
      EXPECT_NEAR(field[i].y, c.expectStep * static_cast<float>(i + 1), 1e-3f) << c.minY << " " << c.maxY;
  }
}

TYPED_TEST(Field, AFixedSeedLaysTheSameFieldAndAnotherSeedAnother) {
  // Each run gets its own runtime, ended by its braces before the next begins. LayField seeds
  // again each time, so the second field with seed 7 owes nothing to the draws of the first.
  std::vector<Vec3> a, b, c;
  {
    TestRuntime t;
    a = LayField<TypeParam>(t, {}, 7);
  }
  {
    TestRuntime t;
    b = LayField<TypeParam>(t, {}, 7);
  }
  {
    TestRuntime t;
    c = LayField<TypeParam>(t, {}, 8);
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TYPED_TEST(Field, DrawsTheStepBeforeTheSideways) {
  TestRuntime t;
  const std::vector<Vec3> field =
      LayField<TypeParam>(t, {.count = 3, .levelwidth = 2.0f, .minY = 0.5f, .maxY = 1.0f}, 99);
  // Replays the laying by hand from the same seed. It matches only if each platform takes exactly
  // two draws, step then x, and nothing else draws before or between them; swapping the two or
  // adding a draw shifts every later value.
  Random::InitState(99);
  float y = 0;
  for (const Vec3& p : field) {
    y += Random::Range(0.5f, 1.0f);
    const float x = Random::Range(-2.0f, 2.0f);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.x, x);
  }
}

TYPED_TEST(Field, AnUnassignedTemplateIsLoggedByNameAndPlacesNothing) {
  TestRuntime t;
  EXPECT_TRUE(LayField<TypeParam>(t, {.prefab = false}).empty());
  EXPECT_TRUE(t.log.HasErrorContaining("platformPrefab is unassigned"));
  t.Step(3);  // the scene goes on
}

// The carrier is built without a runtime, so these are its bare member defaults. Its count and
// width (10 and 10) differ from the generators' 200 and 3, while the step bounds agree.
TEST(Field, TheSettingsCarrierHasItsOwnDefaults) {
  const MgrManager m;
  EXPECT_FALSE(m.platformPrefab);
  EXPECT_EQ(m.numberOfPlatforms, 10);
  EXPECT_EQ(m.levelwidth, 10.0f);
  EXPECT_EQ(m.minY, 0.2f);
  EXPECT_EQ(m.maxY, 1.5f);
}

}  // namespace
}  // namespace slant::colourball
