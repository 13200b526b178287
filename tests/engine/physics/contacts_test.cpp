// Contact-begin notices: which pairs report, exactly once per touch, to both sides, with
// the other collider and a relative velocity; safe when the scene changes inside a notice.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsTestScene.h"

namespace slant::physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

// The distance a hazard moved through its transform rises in each fixed step.
constexpr float kRise = 0.25f;
constexpr float kRiseSpeed = kRise / Time::fixedDeltaTime;  // units per second

TEST_F(PhysicsTest, DynamicBodyMovedIntoAStaticBoxCollidesOnceOnBothSides) {
  Object *player = nullptr, *wall = nullptr;
  Boot([&](Scene& s) {
    player = &Make(s, "player", "Player", {0, 0, 0});
    Body(*player, BodyType::Dynamic);
    Box(*player);
    wall = &Make(s, "wall", "Wall", {3, 0, 0});
    Box(*wall);
  });
  for (int i = 0; i < 10; ++i) {  // pushed through its transform until it presses into the wall
    player->TranslateWorld({kRise, 0, 0});
    Steps(1);
  }
  Steps(20);  // and resting against it

  const Contacts& p = ContactsOf(*player);
  ASSERT_EQ(p.hits.size(), 1u);
  EXPECT_FALSE(p.hits[0].trigger);
  EXPECT_EQ(p.hits[0].otherTag, "Wall");
  EXPECT_EQ(p.hits[0].ownCollider, "player");
  EXPECT_NEAR(p.hits[0].relativeVelocity.x, -kRiseSpeed, 1e-2f);
  EXPECT_NEAR(p.hits[0].relativeVelocity.y, 0.0f, 1e-3f);

  const Contacts& w = ContactsOf(*wall);
  ASSERT_EQ(w.hits.size(), 1u);
  EXPECT_EQ(w.hits[0].otherTag, "Player");
  EXPECT_EQ(w.hits[0].ownCollider, "wall");
  EXPECT_NEAR(w.hits[0].relativeVelocity.x, kRiseSpeed, 1e-2f);
  // The wall held: the player never got through it.
  EXPECT_LT(player->position().x, 2.05f);
}

TEST_F(PhysicsTest, FallingBallLandsOnTheFloorOnceAndRestsOnIt) {
  Object *ball = nullptr, *floor = nullptr;
  Boot([&](Scene& s) {
    ball = &Make(s, "ball", "Ball", {0, 2, 0});
    Body(*ball, BodyType::Dynamic, 1.0f);
    Circle(*ball);
    floor = &Make(s, "floor", "Floor", {0, -0.5f, 0});
    Box(*floor, {10, 1});
  });
  Steps(150);
  ASSERT_EQ(ContactsOf(*ball).hits.size(), 1u);
  const Contacts::Hit& hit = ContactsOf(*ball).hits[0];
  EXPECT_EQ(hit.otherTag, "Floor");
  // Met after a fall of 1.5 at about sqrt(2 g h) = 5.4 units per second downwards: seen
  // from the ball, the floor comes up at it.
  EXPECT_GT(hit.relativeVelocity.y, 5.0f);
  EXPECT_LT(hit.relativeVelocity.y, 5.6f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-4f);
  ASSERT_EQ(ContactsOf(*floor).hits.size(), 1u);
  EXPECT_FLOAT_EQ(ContactsOf(*floor).hits[0].relativeVelocity.y, -hit.relativeVelocity.y);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

// A hazard rises into a zone; who has which body and which side is a trigger varies.
struct RiseCase {
  const char* name;
  BodyType hazardType;
  bool byVelocity;     // rises by its velocity instead of its transform
  bool zoneKinematic;  // the zone has a kinematic Rigidbody2D; otherwise it is a plain collider
  bool zoneTrigger;
  bool hazardTrigger;
};

void PrintTo(const RiseCase& c, std::ostream* os) { *os << c.name; }

class Rising : public PhysicsTest, public ::testing::WithParamInterface<RiseCase> {
 protected:
  void Build() {
    const RiseCase& c = GetParam();
    Boot([&](Scene& s) {
      hazard = &Make(s, "hazard", "Hazard", {0, -3, 0});
      Body(*hazard, c.hazardType);
      Circle(*hazard, 0.5f, c.hazardTrigger);
      zone = &Make(s, "zone", "Zone", {0, 0, 0});
      if (c.zoneKinematic) Body(*zone, BodyType::Kinematic);
      Box(*zone, {4, 1}, c.zoneTrigger);
    });
  }
  // Rises for `n` steps, then holds still for `hold` more.
  void Rise(int n, int hold = 0) {
    auto& rb = *hazard->GetComponent<Rigidbody2D>();
    if (GetParam().byVelocity) rb.SetVelocity({0, kRiseSpeed});
    for (int i = 0; i < n; ++i) {
      if (!GetParam().byVelocity) hazard->TranslateWorld({0, kRise, 0});
      Steps(1);
    }
    rb.SetVelocity({0, 0});
    Steps(hold);
  }
  void Lower(int n) {
    hazard->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    for (int i = 0; i < n; ++i) {
      hazard->TranslateWorld({0, -kRise, 0});
      Steps(1);
    }
  }
  Object* hazard = nullptr;
  Object* zone = nullptr;
};

TEST_P(Rising, TouchBeginsExactlyOnceOnBothSides) {
  const RiseCase& c = GetParam();
  const bool trigger = c.zoneTrigger || c.hazardTrigger;
  Build();
  Rise(12, 20);  // from y = -3 to the zone's middle, then hold
  for (Object* side : {hazard, zone}) {
    SCOPED_TRACE(side->name());
    const Contacts& got = ContactsOf(*side);
    ASSERT_EQ(got.hits.size(), 1u);
    EXPECT_EQ(got.hits[0].trigger, trigger);
    EXPECT_EQ(got.hits[0].otherTag, side == hazard ? "Zone" : "Hazard");
    if (!trigger) {
      EXPECT_NEAR(got.hits[0].relativeVelocity.y, side == hazard ? -kRiseSpeed : kRiseSpeed, 1e-2f);
    }
  }
}

TEST_P(Rising, SeparatingAndTouchingAgainBeginsAgain) {
  Build();
  Rise(12, 5);
  Lower(12);  // back to y = -3, well clear
  Steps(3);
  EXPECT_EQ(ContactsOf(*hazard).hits.size(), 1u);
  Rise(12, 5);
  EXPECT_EQ(ContactsOf(*hazard).hits.size(), 2u);
  EXPECT_EQ(ContactsOf(*zone).hits.size(), 2u);
}

TEST_P(Rising, AnInactiveZoneIsNotMetUntilItIsShown) {
  Build();
  zone->SetActive(false);
  Rise(12, 5);
  EXPECT_TRUE(ContactsOf(*hazard).hits.empty());
  EXPECT_TRUE(ContactsOf(*zone).hits.empty());
  zone->SetActive(true);  // shown while the hazard is inside it: the touch begins now
  Steps(1);
  EXPECT_EQ(ContactsOf(*hazard).hits.size(), 1u);
  EXPECT_EQ(ContactsOf(*zone).hits.size(), 1u);
}

TEST_P(Rising, ADisabledColliderIsNotMet) {
  Build();
  zone->GetComponent<BoxCollider2D>()->enabled = false;
  Rise(12, 5);
  EXPECT_TRUE(ContactsOf(*hazard).hits.empty());
  zone->GetComponent<BoxCollider2D>()->enabled = true;
  Steps(1);
  EXPECT_EQ(ContactsOf(*hazard).hits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Rising,
    ::testing::Values(RiseCase{"KinematicByTransformIntoStaticTrigger", BodyType::Kinematic, false, false, true, false},
                      RiseCase{"KinematicByVelocityIntoStaticTrigger", BodyType::Kinematic, true, false, true, false},
                      RiseCase{"KinematicIntoKinematicTrigger", BodyType::Kinematic, false, true, true, false},
                      RiseCase{"KinematicTriggerIntoStaticSolid", BodyType::Kinematic, false, false, false, true},
                      RiseCase{"KinematicIntoStaticSolid", BodyType::Kinematic, false, false, false, false},
                      RiseCase{"KinematicIntoKinematicSolid", BodyType::Kinematic, false, true, false, false},
                      RiseCase{"StaticBodyMovedIntoStaticTrigger", BodyType::Static, false, false, true, false},
                      RiseCase{"DynamicIntoStaticTrigger", BodyType::Dynamic, false, false, true, false},
                      RiseCase{"DynamicByVelocityIntoKinematicTrigger", BodyType::Dynamic, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisabledComponentsHearNoticesButADisabledBodyTakesPartInNothing) {
  Object *probe = nullptr, *zone = nullptr;
  Boot([&](Scene& s) {
    zone = &Make(s, "zone", "Zone", {0, 0, 0});
    Box(*zone, {2, 2}, true);
    probe = &Make(s, "probe", "Probe", {0, 5, 0});
    Body(*probe, BodyType::Kinematic).enabled = false;
    Circle(*probe);
  });
  ContactsOf(*zone).enabled = false;
  probe->SetPosition({0, 0, 0});
  Steps(3);
  EXPECT_EQ(physics.shapeCount(), 1);  // the probe's circle went out with its body
  EXPECT_TRUE(ContactsOf(*zone).hits.empty());
  probe->GetComponent<Rigidbody2D>()->enabled = true;
  Steps(1);
  EXPECT_EQ(ContactsOf(*zone).triggers(), 1);
  EXPECT_EQ(ContactsOf(*probe).triggers(), 1);
}

TEST_F(PhysicsTest, TwoPlainCollidersNeverReport) {
  Object *a = nullptr, *b = nullptr;
  Boot([&](Scene& s) {
    a = &Make(s, "a", "A", {0, 0, 0});
    Box(*a, {1, 1}, true);
    b = &Make(s, "b", "B", {0, 0.5f, 0});
    Box(*b);
  });
  Steps(3);
  a->TranslateWorld({0.2f, 0, 0});  // moved through its transform, still without a body
  Steps(3);
  EXPECT_TRUE(ContactsOf(*a).hits.empty());
  EXPECT_TRUE(ContactsOf(*b).hits.empty());
}

TEST_F(PhysicsTest, AChildColliderMovesWithItsParentsBodyAndTellsBoth) {
  Object *runner = nullptr, *feet = nullptr, *zone = nullptr;
  Boot([&](Scene& s) {
    runner = &Make(s, "runner", "Runner", {0, -4, 0});
    Body(*runner, BodyType::Kinematic);
    feet = &Make(s, "feet", "Feet", {0, 0, 0});
    feet->SetParent(runner);
    feet->localPosition = {0, 1, 0};  // one above the runner
    Box(*feet, {0.5f, 0.5f});
    zone = &Make(s, "zone", "Zone", {0, 0, 0});
    Box(*zone, {4, 1}, true);
  });
  Steps(1);
  EXPECT_EQ(physics.bodyCount(), 2);  // the runner's body carries the feet
  // The feet reach the zone when the runner is at y = -1.75; the runner itself never does.
  for (int i = 0; i < 9; ++i) {
    runner->TranslateWorld({0, kRise, 0});
    Steps(1);
  }
  EXPECT_EQ(ContactsOf(*feet).triggers(), 1);
  EXPECT_EQ(ContactsOf(*runner).triggers(), 1);
  ASSERT_EQ(ContactsOf(*zone).triggers(), 1);
  EXPECT_EQ(ContactsOf(*zone).hits[0].otherTag, "Feet");
}

// A probe placed in a target's reach (or just out of it) tells whether the target's shape
// was scaled, offset and turned as its object is.
struct ScaleCase {
  const char* name;
  bool box;  // else a circle of radius 0.5
  Vec2 offset;
  Vec3 scale;
  Vec3 parentScale;
  float rotation;
  Vec2 probe;
  bool touches;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Scaled : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Scaled, CollidersTakeTheObjectsWorldScale) {
  const ScaleCase& c = GetParam();
  Object* probe = nullptr;
  Boot([&](Scene& s) {
    Object& parent = s.CreateObject("parent");
    parent.localScale = c.parentScale;
    Object& target = Make(s, "target", "Target", {0, 0, 0});
    target.SetParent(&parent);
    target.localScale = c.scale;
    target.localRotation = c.rotation;
    Collider2D& col = c.box ? static_cast<Collider2D&>(Box(target, {1, 1}, true))
                            : static_cast<Collider2D&>(Circle(target, 0.5f, true));
    col.offset = c.offset;
    probe = &Make(s, "probe", "Probe", {c.probe.x, c.probe.y, 0});
    Body(*probe, BodyType::Kinematic);
    Circle(*probe, 0.1f);
  });
  Steps(2);
  EXPECT_EQ(ContactsOf(*probe).triggers(), c.touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Scaled,
    ::testing::Values(
        ScaleCase{"CircleUnscaledMisses", false, {}, {1, 1, 1}, {1, 1, 1}, 0, {1.4f, 0}, false},
        ScaleCase{"CircleScaledReaches", false, {}, {3, 3, 1}, {1, 1, 1}, 0, {1.4f, 0}, true},
        ScaleCase{"CircleTakesTheLargerAxis", false, {}, {1, 3, 1}, {1, 1, 1}, 0, {1.4f, 0}, true},
        ScaleCase{"CircleScaledByItsParent", false, {}, {1, 1, 1}, {3, 3, 1}, 0, {1.4f, 0}, true},
        ScaleCase{"CircleOffsetIsScaled", false, {1, 0}, {2, 2, 1}, {1, 1, 1}, 0, {2.8f, 0}, true},
        ScaleCase{"CircleOffsetLeavesTheCentreEmpty", false, {1, 0}, {2, 2, 1}, {1, 1, 1}, 0, {0.5f, 0}, false},
        ScaleCase{"BoxWideReachesSideways", true, {}, {4, 1, 1}, {1, 1, 1}, 0, {1.8f, 0}, true},
        ScaleCase{"BoxWideMissesAbove", true, {}, {4, 1, 1}, {1, 1, 1}, 0, {0, 1.8f}, false},
        ScaleCase{"BoxTurnedReachesAbove", true, {}, {4, 1, 1}, {1, 1, 1}, 90, {0, 1.8f}, true},
        ScaleCase{"BoxTurnedMissesSideways", true, {}, {4, 1, 1}, {1, 1, 1}, 90, {1.8f, 0}, false},
        ScaleCase{"BoxScaledByItsParent", true, {}, {1, 1, 1}, {2, 2, 1}, 0, {1.05f, 0}, true},
        ScaleCase{"BoxOffsetTurnsWithTheObject", true, {2, 0}, {1, 1, 1}, {1, 1, 1}, 90, {0, 2.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ScalingAShapeWhileTouchingDoesNotBeginAgain) {
  Object *probe = nullptr, *zone = nullptr;
  Boot([&](Scene& s) {
    zone = &Make(s, "zone", "Zone", {0, 0, 0});
    Box(*zone, {2, 2}, true);
    probe = &Make(s, "probe", "Probe", {0, 0, 0});
    Body(*probe, BodyType::Kinematic);
    Circle(*probe, 0.2f);
  });
  for (int i = 0; i < 10; ++i) {
    zone->localScale = {1.0f + 0.1f * static_cast<float>(i), 1, 1};
    Steps(1);
  }
  EXPECT_EQ(ContactsOf(*probe).triggers(), 1);
}

// Two coins lie where the player arrives; the notices of that step destroy things.
class DestroyInNotice : public PhysicsTest {
 protected:
  void Build() {
    Boot([&](Scene& s) {
      player = &Make(s, "player", "Player", {0, -3, 0});
      Body(*player, BodyType::Kinematic);
      Circle(*player);
      for (Object** coin : {&coinA, &coinB}) {
        *coin = &Make(s, coin == &coinA ? "coinA" : "coinB", "Coin", {0, 0, 0});
        Circle(**coin, 0.3f, true);
      }
    });
  }
  void Arrive() {
    player->SetPosition({0, 0, 0});
    Steps(1);
  }
  Object* player = nullptr;
  Object* coinA = nullptr;
  Object* coinB = nullptr;
};

TEST_F(DestroyInNotice, ObjectsDestroyedInANoticeAreSafeForTheStepsRest) {
  Build();
  // A coin takes itself away; the player takes away whatever it touches, then itself.
  for (Object* coin : {coinA, coinB})
    ContactsOf(*coin).onTrigger = [](Contacts& self, Collider2D&) { self.Destroy(self.gameObject()); };
  ContactsOf(*player).onTrigger = [](Contacts& self, Collider2D& other) {
    self.Destroy(other.gameObject());
    self.Destroy(self.gameObject());
  };
  const Ref<Object> p(player), a(coinA), b(coinB);
  Arrive();
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_FALSE(p);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(physics.bodyCount(), 0);
  EXPECT_EQ(physics.shapeCount(), 0);
  Steps(3);  // the world goes on without them
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(DestroyInNotice, ADestroyedObjectMeetsNothingInTheFramesLaterSteps) {
  Build();
  int touched = 0;
  ContactsOf(*player).onTrigger = [&](Contacts& self, Collider2D&) {
    ++touched;
    self.Destroy(self.gameObject());
  };
  player->SetPosition({0, 0, 0});
  runtime.Frame(3 * Time::fixedDeltaTime);  // three steps in one frame
  EXPECT_EQ(physics.stepCount(), 3);
  EXPECT_EQ(touched, 2);  // both coins, once, in the first step
  EXPECT_EQ(runtime.Find("player"), nullptr);
}

class Thrower : public Component {
  SLANT_COMPONENT(Thrower)

 public:
  void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("coin jammed"); }
};

TEST_F(DestroyInNotice, AFailingNoticeIsLoggedAndTheOthersStillRun) {
  Build();
  player->AddComponent<Thrower>();  // after Contacts on the same object
  coinA->AddComponent<Thrower>();
  Arrive();
  EXPECT_TRUE(log.HasErrorContaining("Thrower.OnTriggerEnter2D on \"player\" failed: coin jammed"));
  EXPECT_TRUE(log.HasErrorContaining("Thrower.OnTriggerEnter2D on \"coinA\" failed: coin jammed"));
  EXPECT_EQ(ContactsOf(*player).triggers(), 2);
  EXPECT_EQ(ContactsOf(*coinA).triggers(), 1);
  EXPECT_EQ(ContactsOf(*coinB).triggers(), 1);
}

TEST_F(DestroyInNotice, AnObjectHiddenInANoticeHearsNoMore) {
  Build();
  ContactsOf(*player).onTrigger = [](Contacts& self, Collider2D&) { self.gameObject().SetActive(false); };
  Arrive();
  EXPECT_EQ(ContactsOf(*player).triggers(), 1);  // the second coin's notice finds it hidden
  EXPECT_EQ(ContactsOf(*coinA).triggers() + ContactsOf(*coinB).triggers(), 2);
}

}  // namespace
}  // namespace slant::physics_test
