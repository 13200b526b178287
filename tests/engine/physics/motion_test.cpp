// The world moves bodies: gravity, velocities, impulses, fixed steps under the time scale,
// and the scene's transform as the source of every body's place.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace slant::physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

// Semi-implicit Euler over n fixed steps: the drop after n steps under gravity g.
float Drop(float g, int n) {
  // Velocity gains g * h before each move, so step k moves the body by g * h * k * h and the sum
  // over n steps gives n(n + 1) / 2. At a step of 0.02 s, 50 steps under 9.81 drop 9.81 * 0.0004 *
  // 1275 = 5.003, not the 4.905 of the continuous formula. The 1e-3 tolerance below tells the two
  // apart.
  const float h = Time::fixedDeltaTime;
  return g * h * h * static_cast<float>(n * (n + 1)) / 2.0f;
}

struct FallCase {
  const char* name;
  Vec2 gravity;
  float gravityScale;
  float expectedDrop;  // after 50 steps
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Falling : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, DynamicBodyFallsByWorldGravityTimesItsScale) {
  const FallCase& c = GetParam();
  physics.gravity = c.gravity;
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    // The nonzero x and z matter: a write-back that cleared either one would show in the checks
    // after the fall.
    ball = &Make(s, "ball", "", {2, 10, 5});
    Body(*ball, BodyType::Dynamic, c.gravityScale);
    Circle(*ball);
  });
  Steps(50);
  EXPECT_EQ(physics.stepCount(), 50);
  EXPECT_NEAR(ball->position().y, 10.0f - c.expectedDrop, 1e-3f);
  EXPECT_FLOAT_EQ(ball->position().x, 2.0f);
  EXPECT_FLOAT_EQ(ball->position().z, 5.0f);  // depth is the scene's, never the world's
  // The two minus signs cancel, leaving gravity.y * gravityScale. Fifty steps make exactly one
  // second, so the final speed equals the acceleration: -4.905 for HalfScale.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, -c.gravity.y * -c.gravityScale, 1e-3f);
}

// StrongerWorld drops 20 * 0.0004 * 1275 = 10.2 and ends at y = -0.2, which shows that the gravity
// comes from the world object and is not a constant. The generator's names become part of the test
// names, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Gravity, Falling,
                         ::testing::Values(FallCase{"Default", {0, -9.81f}, 1.0f, Drop(9.81f, 50)},
                                           FallCase{"HalfScale", {0, -9.81f}, 0.5f, Drop(9.81f * 0.5f, 50)},
                                           FallCase{"NoScale", {0, -9.81f}, 0.0f, 0.0f},
                                           FallCase{"StrongerWorld", {0, -20.0f}, 1.0f, Drop(20.0f, 50)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticAndKinematicBodiesDoNotFall) {
  Object *kinematic = nullptr, *fixed = nullptr, *plain = nullptr;
  Boot([&](Scene& s) {
    kinematic = &Make(s, "k", "", {0, 0, 0});
    Body(*kinematic, BodyType::Kinematic, 1.0f);
    Circle(*kinematic);
    fixed = &Make(s, "s", "", {3, 0, 0});
    Body(*fixed, BodyType::Static, 1.0f);
    Circle(*fixed);
    // This object has a collider but no Rigidbody2D. It still gets a body of its own, which is why
    // the count below is 3, and that body stays put.
    plain = &Make(s, "c", "", {6, 0, 0});
    Circle(*plain);
  });
  Steps(20);
  EXPECT_EQ(kinematic->position(), Vec3(0, 0, 0));
  EXPECT_EQ(fixed->position(), Vec3(3, 0, 0));
  EXPECT_EQ(plain->position(), Vec3(6, 0, 0));
  EXPECT_EQ(physics.bodyCount(), 3);
  EXPECT_EQ(physics.shapeCount(), 3);
}

struct VelocityCase {
  const char* name;
  BodyType type;
  // Chooses between setting the velocity while the scene is built, when the component must hold it
  // until a body is made, and setting it on a body that a first step has already made.
  bool beforeBodyExists;
};

void PrintTo(const VelocityCase& c, std::ostream* os) { *os << c.name; }

class Velocity : public PhysicsTest, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(Velocity, SetVelocityMovesTheBodyAtThatSpeed) {
  const VelocityCase& c = GetParam();
  Object* mover = nullptr;
  Rigidbody2D* rb = nullptr;
  Boot([&](Scene& s) {
    mover = &Make(s, "mover", "", {1, 1, 0});
    // No gravity scale is passed, and the dynamic cases keep y at exactly -1 per second, so they
    // rely on the helper's default leaving the body weightless.
    rb = &Body(*mover, c.type);
    Circle(*mover);
    if (c.beforeBodyExists) rb->SetVelocity({3, -1});
  });
  if (!c.beforeBodyExists) {
    Steps(1);
    EXPECT_TRUE(rb->simulated());
    rb->SetVelocity({3, -1});
  }
  // Taken after the optional first step, so both orders measure the same 50 steps.
  const Vec3 start = mover->position();
  Steps(50);  // one second
  EXPECT_NEAR(mover->position().x - start.x, 3.0f, 1e-3f);
  EXPECT_NEAR(mover->position().y - start.y, -1.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, -1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Velocity,
                         ::testing::Values(VelocityCase{"DynamicBeforeBody", BodyType::Dynamic, true},
                                           VelocityCase{"DynamicAfterBody", BodyType::Dynamic, false},
                                           VelocityCase{"KinematicBeforeBody", BodyType::Kinematic, true},
                                           VelocityCase{"KinematicAfterBody", BodyType::Kinematic, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, VelocityReadsBackWhatWasSetBeforeTheBodyExists) {
  Rigidbody2D rb;  // never in a scene
  rb.SetVelocity({4, 2});
  EXPECT_EQ(rb.velocity(), Vec2(4, 2));
  EXPECT_FALSE(rb.simulated());
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
  Rigidbody2D *early = nullptr, *late = nullptr;
  Boot([&](Scene& s) {
    Object& a = Make(s, "a", "", {0, 0, 0});
    early = &Body(a, BodyType::Dynamic);
    early->mass = 2.0f;
    Circle(a);
    early->AddImpulse({4, 0});  // before the body exists
    Object& b = Make(s, "b", "", {0, 5, 0});
    late = &Body(b, BodyType::Dynamic);
    late->mass = 4.0f;
    Box(b);
  });
  Steps(1);
  // No step follows this impulse, so the check on late also requires a live body to show the
  // change at once: 2 / 4 = 0.5. The early impulse gives 4 / 2 = 2.
  late->AddImpulse({0, 2});
  EXPECT_NEAR(early->velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(late->velocity().y, 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, BodiesFollowTheirObjectsTransformBeforeEachStep) {
  Object *ball = nullptr, *wall = nullptr;
  Boot([&](Scene& s) {
    ball = &Make(s, "ball", "", {0, 0, 0});
    Body(*ball, BodyType::Dynamic);
    Circle(*ball);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    wall = &Make(s, "wall", "", {10, 0, 0});
    Box(*wall);
  });
  Steps(10);
  EXPECT_NEAR(ball->position().x, 0.2f, 1e-4f);
  // The scene teleports the ball; the world takes the new place and goes on from there.
  ball->SetPosition({-5, 3, 0});
  Steps(10);
  // Ten steps at speed 1 cover 0.2, so -5 becomes -4.8: the teleport replaces the place but keeps
  // the velocity.
  EXPECT_NEAR(ball->position().x, -4.8f, 1e-4f);
  EXPECT_NEAR(ball->position().y, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, RotationIsWrittenBackOnlyWithoutFixedRotation) {
  Rigidbody2D *spinning = nullptr, *fixed = nullptr;
  Boot([&](Scene& s) {
    Object& a = Make(s, "spinning", "", {0, 0, 0});
    a.localRotation = 10.0f;
    spinning = &Body(a, BodyType::Dynamic);
    spinning->fixedRotation = false;
    Box(a);
    spinning->SetAngularVelocity(90.0f);
    Object& b = Make(s, "fixed", "", {5, 0, 0});
    b.localRotation = 10.0f;
    fixed = &Body(b, BodyType::Dynamic);
    Box(b);
    // This body leaves fixedRotation at its default, which must be on for the checks below: the
    // spin is dropped, the angle stays at 10 and the angular velocity reads 0. The other body
    // turns 90 degrees in one second, from 10 to 100.
    fixed->SetAngularVelocity(90.0f);
  });
  Steps(50);
  EXPECT_NEAR(spinning->gameObject().rotation(), 100.0f, 0.05f);
  EXPECT_NEAR(spinning->angularVelocity(), 90.0f, 0.01f);
  EXPECT_FLOAT_EQ(fixed->gameObject().rotation(), 10.0f);
  EXPECT_FLOAT_EQ(fixed->angularVelocity(), 0.0f);
}

TEST_F(PhysicsTest, ABodyOnAChildWritesBackThroughItsParent) {
  Object *parent = nullptr, *child = nullptr;
  Boot([&](Scene& s) {
    parent = &s.CreateObject("parent");
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2, 1};
    child = &Make(s, "child", "", {1, 0, 0});
    child->SetParent(parent);
    // Set after SetParent, so the local place is 1 whatever reparenting did to the earlier value.
    child->localPosition = {1, 0, 0};  // world (12, 0)
    Body(*child, BodyType::Dynamic).SetVelocity({1, 0});
    Circle(*child);
  });
  Steps(50);
  EXPECT_NEAR(child->position().x, 13.0f, 1e-3f);
  // World x 13 goes back through the parent as (13 - 10) / 2 = 1.5. Writing the world place
  // straight into localPosition would give 13.
  EXPECT_NEAR(child->localPosition.x, 1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(parent->position().x, 10.0f);
}

TEST_F(PhysicsTest, NoStepsWhileTheTimeScaleIsZero) {
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    ball = &Make(s, "ball", "", {0, 10, 0});
    Body(*ball, BodyType::Dynamic, 1.0f);
    Circle(*ball);
    Object& zone = Make(s, "zone", "Zone", {0, 10, 0});  // overlapping from the start
    Box(zone, {2, 2}, true);
  });
  Time::timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) runtime.Frame(1 / 60.f);
  EXPECT_EQ(physics.stepCount(), 0);
  EXPECT_EQ(ball->position(), Vec3(0, 10, 0));
  EXPECT_TRUE(ContactsOf(*ball).hits.empty());

  Time::timeScale = 1.0f;
  Steps(1);
  EXPECT_EQ(physics.stepCount(), 1);
  EXPECT_LT(ball->position().y, 10.0f);
  // The overlap existed from the start, yet it is reported only by the first step that runs.
  EXPECT_EQ(ContactsOf(*ball).triggers(), 1);
}

TEST_F(PhysicsTest, StepsFollowScaledTimeInFixedSteps) {
  Boot([&](Scene&) {});
  // A frame of 1/60 s is shorter than a step of 0.02 s, so the remainder must carry over between
  // frames: 60 frames give 50 steps, and at half scale 60 more give 25.
  for (int i = 0; i < 60; ++i) runtime.Frame(1 / 60.f);  // one second
  EXPECT_EQ(physics.stepCount(), 50);
  Time::timeScale = 0.5f;
  for (int i = 0; i < 60; ++i) runtime.Frame(1 / 60.f);  // half a second of scaled time
  EXPECT_EQ(physics.stepCount(), 75);
}

TEST_F(PhysicsTest, ALongFrameRunsAtMostTheCapAndDropsTheRest) {
  Boot([&](Scene&) {});
  // Two seconds would be 100 steps; the default cap lets 8 run.
  runtime.Frame(2.0f);
  EXPECT_EQ(physics.stepCount(), 8);
  runtime.Frame(Time::fixedDeltaTime);  // nothing of the long frame is left over
  EXPECT_EQ(physics.stepCount(), 9);
  physics.maxStepsPerFrame = 3;
  // Fifty steps are due and 3 run, so the count goes from 9 to 12.
  runtime.Frame(1.0f);
  EXPECT_EQ(physics.stepCount(), 12);
}

TEST_F(PhysicsTest, BodiesComeAndGoWithTheirObjects) {
  Object *a = nullptr, *b = nullptr;
  Boot([&](Scene& s) {
    a = &Make(s, "a", "", {0, 0, 0});
    Body(*a, BodyType::Dynamic);
    Circle(*a);
    Box(*a);
    b = &Make(s, "b", "", {5, 0, 0});
    Box(*b);
  });
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 2);
  // Both colliders of a share one body, so two bodies carry three shapes.
  EXPECT_EQ(physics.shapeCount(), 3);
  b->SetActive(false);
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_EQ(physics.shapeCount(), 2);
  b->SetActive(true);
  // Disabling a collider removes its shape but leaves the body, which still has the box. Each
  // change here is checked after a step, when the world has caught up with the scene.
  a->GetComponent<CircleCollider2D>()->enabled = false;
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 2);
  EXPECT_EQ(physics.shapeCount(), 2);
  runtime.Destroy(*a);
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_EQ(physics.shapeCount(), 1);
  // An object made later joins at the next step.
  Object& c = runtime.CreateObject("c");
  Circle(c);
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 2);
}

TEST_F(PhysicsTest, ABodyHiddenAndShownAgainKeepsItsVelocity) {
  Rigidbody2D* rb = nullptr;
  Boot([&](Scene& s) {
    Object& o = Make(s, "o", "", {0, 0, 0});
    rb = &Body(o, BodyType::Dynamic);
    Circle(o);
    rb->SetVelocity({2, 0});
  });
  Steps(5);
  rb->gameObject().SetActive(false);
  Steps(5);
  EXPECT_FALSE(rb->simulated());
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  // Read after the hidden steps, so the last check measures only the five steps since showing: 2 *
  // 5 * 0.02 = 0.2.
  const float x = rb->gameObject().position().x;
  rb->gameObject().SetActive(true);
  Steps(5);
  EXPECT_NEAR(rb->gameObject().position().x, x + 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, BadShapesAndMassesAreLoggedOnceAndTheGameGoesOn) {
  Rigidbody2D* rb = nullptr;
  CircleCollider2D* circle = nullptr;
  Boot([&](Scene& s) {
    Object& o = Make(s, "pebble", "", {0, 0, 0});
    circle = &Circle(o, 0.0f);
    Object& p = Make(s, "plank", "", {5, 0, 0});
    Box(p, {0, 1});
    Object& m = Make(s, "ghost", "", {10, 0, 0});
    rb = &Body(m, BodyType::Dynamic, 1.0f);
    rb->mass = -3.0f;
    Circle(m);
  });
  Steps(5);
  // Five steps over three bad components log three errors, not fifteen.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  EXPECT_TRUE(log.HasErrorContaining("CircleCollider2D on \"pebble\""));
  EXPECT_TRUE(log.HasErrorContaining("BoxCollider2D on \"plank\""));
  EXPECT_TRUE(log.HasErrorContaining("Rigidbody2D on \"ghost\""));
  EXPECT_FALSE(circle->simulated());
  EXPECT_LT(rb->gameObject().position().y, 0.0f);  // falls as a mass of 1
  // Correcting the radius is enough: the next step picks the collider up without it being
  // re-enabled.
  circle->radius = 0.5f;
  Steps(1);
  EXPECT_TRUE(circle->simulated());
}

}  // namespace
}  // namespace slant::physics_test
