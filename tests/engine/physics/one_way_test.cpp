// One-way colliders (a body passes up through them and lands on top) and a collider
// switched to a trigger while the scene runs.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace slant::physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

struct OneWayCase {
  const char* name;
  float platformRotation;  // degrees; the up axis turns with it
  bool rigidbodyOnPlatform;
};

class OneWay : public PhysicsTest, public ::testing::WithParamInterface<OneWayCase> {};

// A ball thrown up from below a one-way platform goes through it without a notice, falls
// back onto its top and stays there, with one collision notice.
TEST_P(OneWay, ABallFromBelowPassesAndLandsOnTop) {
  const OneWayCase& c = GetParam();
  Object *ball = nullptr, *platform = nullptr;
  Boot([&](Scene& s) {
    platform = &Make(s, "platform", "Platform", {0, 2, 0});
    platform->localRotation = c.platformRotation;
    if (c.rigidbodyOnPlatform) Body(*platform, BodyType::Kinematic);
    Box(*platform, {4, 0.3f}).oneWay = true;
    ball = &Make(s, "ball", "Ball", {0, 0, 0});
    Body(*ball, BodyType::Dynamic, 1.0f).SetVelocity({0, 9});
    Circle(*ball, 0.25f);
  });
  float highest = 0.0f;
  bool touchedRising = false;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    highest = std::max(highest, ball->position().y);
    if (ball->GetComponent<Rigidbody2D>()->velocity().y > 0.5f && !ContactsOf(*ball).hits.empty()) touchedRising = true;
  }
  EXPECT_GT(highest, 2.15f + 0.25f) << c.name << ": the ball got through";
  EXPECT_FALSE(touchedRising) << c.name;
  ASSERT_EQ(ContactsOf(*ball).collisions(), 1) << c.name;
  EXPECT_GT(ContactsOf(*ball).hits[0].relativeVelocity.y, 0.0f) << c.name << ": the platform comes up at the ball";
  EXPECT_NEAR(ball->position().y, 2.15f + 0.25f, 0.05f) << c.name << ": it rests on the top";
}

INSTANTIATE_TEST_SUITE_P(Platforms, OneWay,
                         ::testing::Values(OneWayCase{"static", 0.0f, false}, OneWayCase{"kinematic", 0.0f, true},
                                           OneWayCase{"turned by a full turn", 360.0f, false}),
                         [](const auto& info) {
                           return std::string(info.param.name).substr(0, 6) + "_" + std::to_string(info.index);
                         });

// A ball that reaches the top still rising slowly (over it, at its apex) is not caught
// there: the contact begins only once it comes down, so the collision notice says it is
// landing, and a platform that throws landing bodies up can never hold it at rest.
class OneWaySlowRise : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(OneWaySlowRise, TheContactBeginsOnlyWhenTheBallComesDownOntoTheTop) {
  const float rising = GetParam();  // units per second, under the speed a held body lets go at
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    Box(Make(s, "platform", "Platform", {0, 2, 0}), {4, 0.3f}).oneWay = true;
    ball = &Make(s, "ball", "Ball", {0, 2.15f + 0.25f + 0.004f, 0});
    Body(*ball, BodyType::Dynamic, 1.0f).SetVelocity({0, rising});
    Circle(*ball, 0.25f);
  });
  Steps(60);
  const Contacts& hits = ContactsOf(*ball);
  ASSERT_EQ(hits.collisions(), 1);
  EXPECT_GT(hits.hits[0].relativeVelocity.y, 0.0f) << "began while the ball was still rising";
  EXPECT_NEAR(ball->position().y, 2.15f + 0.25f, 0.05f) << "it rests on the top";
}

INSTANTIATE_TEST_SUITE_P(Speeds, OneWaySlowRise, ::testing::Values(0.05f, 0.3f, 0.49f));

TEST_F(PhysicsTest, AOneWayPlatformTurnedUpsideDownStopsWhatComesFromBelow) {
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    Object& platform = Make(s, "platform", "Platform", {0, 2, 0});
    platform.localRotation = 180.0f;
    Box(platform, {4, 0.3f}).oneWay = true;
    ball = &Make(s, "ball", "Ball", {0, 0, 0});
    Body(*ball, BodyType::Dynamic, 0.0f).SetVelocity({0, 9});
    Circle(*ball, 0.25f);
  });
  Steps(50);
  EXPECT_LT(ball->position().y, 2.0f);
  EXPECT_EQ(ContactsOf(*ball).collisions(), 1);
}

TEST_F(PhysicsTest, AnOrdinaryPlatformStopsABallFromBelow) {
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    Box(Make(s, "platform", "Platform", {0, 2, 0}), {4, 0.3f});
    ball = &Make(s, "ball", "Ball", {0, 0, 0});
    Body(*ball, BodyType::Dynamic, 1.0f).SetVelocity({0, 9});
    Circle(*ball, 0.25f);
  });
  Steps(100);
  EXPECT_LT(ball->position().y, 2.0f);
}

// The ball rests on a floor, its collider becomes a trigger: it falls through, and from then
// on it reports trigger notices only.
TEST_F(PhysicsTest, AColliderSwitchedToATriggerWhileRunningFallsThroughAndReportsTriggers) {
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    Box(Make(s, "floor", "Floor", {0, 0, 0}), {10, 1});
    Make(s, "zone", "Zone", {0, -3, 0});
    Box(*runtime.Find("zone"), {10, 1});
    ball = &Make(s, "ball", "Ball", {0, 1, 0});
    Body(*ball, BodyType::Dynamic, 1.0f);
    Circle(*ball, 0.25f);
  });
  Steps(60);
  EXPECT_NEAR(ball->position().y, 0.75f, 0.05f);
  ASSERT_EQ(ContactsOf(*ball).collisions(), 1);

  ball->GetComponent<CircleCollider2D>()->isTrigger = true;
  Steps(60);
  EXPECT_LT(ball->position().y, -4.0f);
  const Contacts& hits = ContactsOf(*ball);
  EXPECT_EQ(hits.collisions(), 1);
  ASSERT_EQ(hits.triggers(), 1);  // the zone below; the floor it already touched does not begin again
  EXPECT_EQ(hits.hits.back().otherTag, "Zone");
}

}  // namespace
}  // namespace slant::physics_test
