// The world sees a body's and a collider's public fields change while it runs, although an
// unchanged body or shape is no longer rebuilt or compared field by field every step; two
// bodies that Box2D does not pair (neither dynamic) meet exactly once on each side.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace slant::physics_test {
namespace {

TEST_F(PhysicsTest, AColliderGrownWhileRunningMeetsWhatItNowReaches) {
  Object* ring = nullptr;
  Boot([&](Scene& s) {
    ring = &Make(s, "ring", "Ring", {0, 0, 0});
    Body(*ring, Rigidbody2D::Kinematic);
    Circle(*ring, 0.5f, true);
    Box(Make(s, "post", "Post", {2, 0, 0}), {1, 1});
  });
  Steps(5);
  EXPECT_TRUE(ContactsOf(*ring).hits.empty());
  ring->GetComponent<CircleCollider2D>()->radius = 1.8f;
  Steps(2);
  ASSERT_EQ(ContactsOf(*ring).hits.size(), 1u);
  EXPECT_EQ(ContactsOf(*ring).hits[0].otherTag, "Post");
  // Shrunk back and grown again: a new touch.
  ring->GetComponent<CircleCollider2D>()->radius = 0.5f;
  Steps(2);
  ring->localScale = {4, 4, 1};
  Steps(2);
  EXPECT_EQ(ContactsOf(*ring).hits.size(), 2u);
}

// A static collider left still for many steps is no longer looked at record by record; any
// change to its object or its fields after the rest is still seen at the next step.
struct StillCase {
  const char* name;
  std::function<void(Object& wall, Object& holder)> change;
};

class StillWall : public PhysicsTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillWall, AChangeAfterALongRestIsMetAtOnce) {
  Object *probe = nullptr, *wall = nullptr, *holder = nullptr;
  Boot([&](Scene& s) {
    probe = &Make(s, "probe", "Probe", {0, 0, 0});
    Body(*probe, Rigidbody2D::Kinematic);
    Circle(*probe, 0.5f, true);
    holder = &s.CreateObject("holder");
    wall = &Make(s, "wall", "Wall", {3, 0, 0});
    wall->SetParent(holder);
    Box(*wall, {1, 1});
  });
  Steps(30);
  ASSERT_TRUE(ContactsOf(*probe).hits.empty());
  GetParam().change(*wall, *holder);
  Steps(1);
  ASSERT_EQ(ContactsOf(*probe).hits.size(), 1u);
  EXPECT_EQ(ContactsOf(*probe).hits[0].otherTag, "Wall");
  // And it rests again where it is now: no second touch.
  Steps(30);
  EXPECT_EQ(ContactsOf(*probe).hits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Changes, StillWall,
                         ::testing::Values(StillCase{"Moved",
                                                     [](Object& w, Object&) {
                                                       w.localPosition = {0.8f, 0, 0};
                                                     }},
                                           StillCase{"ParentMoved",
                                                     [](Object&, Object& h) {
                                                       h.localPosition = {-2.2f, 0, 0};
                                                     }},
                                           StillCase{"Grown",
                                                     [](Object& w, Object&) {
                                                       w.GetComponent<BoxCollider2D>()->size = {5, 1};
                                                     }},
                                           StillCase{"Scaled",
                                                     [](Object& w, Object&) {
                                                       w.localScale = {5, 1, 1};
                                                     }},
                                           StillCase{"Offset",
                                                     [](Object& w, Object&) {
                                                       w.GetComponent<BoxCollider2D>()->offset = {-2.2f, 0};
                                                     }}),
                         [](const ::testing::TestParamInfo<StillCase>& info) { return info.param.name; });

TEST_F(PhysicsTest, AStillStaticColliderLeavesTheWorldWhenDisabledOrHidden) {
  Object* wall = nullptr;
  Boot([&](Scene& s) {
    wall = &Make(s, "wall", "Wall", {3, 0, 0});
    Box(*wall);
  });
  Steps(30);
  EXPECT_EQ(physics.shapeCount(), 1);
  EXPECT_EQ(physics.bodyCount(), 1);
  wall->GetComponent<BoxCollider2D>()->enabled = false;
  Steps(1);
  EXPECT_EQ(physics.shapeCount(), 0);
  EXPECT_EQ(physics.bodyCount(), 0);
  wall->GetComponent<BoxCollider2D>()->enabled = true;
  Steps(30);
  EXPECT_EQ(physics.shapeCount(), 1);
  wall->SetActive(false);
  Steps(1);
  EXPECT_EQ(physics.shapeCount(), 0);
  EXPECT_EQ(physics.bodyCount(), 0);
}

TEST_F(PhysicsTest, ABodysSettingsChangedWhileRunningTakeEffect) {
  Object* ball = nullptr;
  Boot([&](Scene& s) {
    ball = &Make(s, "ball", "Ball", {0, 5, 0});
    Body(*ball, Rigidbody2D::Kinematic, 1.0f);
    Circle(*ball);
  });
  Steps(10);
  EXPECT_FLOAT_EQ(ball->position().y, 5.0f) << "a kinematic body does not fall";
  Rigidbody2D& rb = *ball->GetComponent<Rigidbody2D>();
  rb.bodyType = Rigidbody2D::Dynamic;
  Steps(10);
  const float fallen = 5.0f - ball->position().y;
  EXPECT_GT(fallen, 0.1f) << "made dynamic, it falls";
  rb.gravityScale = 0.0f;
  rb.SetVelocity({0, 0});
  Steps(1);
  const float y = ball->position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(ball->position().y, y) << "without gravity it stays";
}

TEST_F(PhysicsTest, TwoOverlappingKinematicBodiesMeetOnceOnEachSide) {
  Object *a = nullptr, *b = nullptr, *c = nullptr;
  Boot([&](Scene& s) {
    a = &Make(s, "a", "A", {0, 0, 0});
    Body(*a, Rigidbody2D::Kinematic);
    Box(*a, {1, 1}, true);
    b = &Make(s, "b", "B", {0.6f, 0, 0});
    Body(*b, Rigidbody2D::Kinematic);
    Circle(*b, 0.5f, true);
    c = &Make(s, "c", "C", {-0.6f, 0.2f, 0});
    Body(*c, Rigidbody2D::Static);
    Box(*c, {1, 1}, true);
  });
  for (int i = 0; i < 20; ++i) {
    for (Object* o : {a, b, c}) o->TranslateWorld({0, 0.05f, 0});
    Steps(1);
  }
  EXPECT_EQ(ContactsOf(*a).triggers(), 2);  // b and c
  EXPECT_EQ(ContactsOf(*b).triggers(), 1);  // a (c is too far)
  EXPECT_EQ(ContactsOf(*c).triggers(), 1);  // a
}

// A kinematic body at rest sleeps in Box2D's solver; it must still hold up what lands on
// it, follow its transform, and move once given a velocity.
TEST_F(PhysicsTest, AKinematicBodyAtRestStillMeetsAndMoves) {
  Object *ball = nullptr, *deck = nullptr;
  Boot([&](Scene& s) {
    deck = &Make(s, "deck", "Deck", {0, 0, 0});
    Body(*deck, Rigidbody2D::Kinematic);
    Box(*deck, {4, 0.5f});
    ball = &Make(s, "ball", "Ball", {0, 2, 0});
    Body(*ball, Rigidbody2D::Dynamic, 1.0f);
    Circle(*ball, 0.25f);
  });
  Steps(100);
  EXPECT_EQ(ContactsOf(*deck).collisions(), 1);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "the ball rests on the deck";

  deck->TranslateWorld({0, -3, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(deck->position().y, -3.0f);
  Steps(100);
  EXPECT_NEAR(ball->position().y, -2.5f, 0.05f) << "it lands on the deck where the deck went";
  EXPECT_EQ(ContactsOf(*deck).collisions(), 2);

  deck->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  Steps(50);
  EXPECT_NEAR(deck->position().x, 1.0f, 0.01f) << "a velocity wakes it";
}

}  // namespace
}  // namespace slant::physics_test
