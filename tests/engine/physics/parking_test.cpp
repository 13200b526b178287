// A large field of still colliders: the ones far from everything that moves are parked
// out of Box2D's world, and the scene sees exactly what it sees with all of them in it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace slant::physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

// Everything the scene could see of one run, step by step.
struct Trace {
  std::vector<Vec3> ball, runner;
  std::vector<Vec2> ballVelocity;
  std::vector<std::string> notices;  // "<step> <object> <trigger> <other> <relative velocity>"
  int mostParked = 0;
  int bodies = 0, shapes = 0;
};

void Note(Trace& t, int step, const Object& o) {
  Contacts* contacts = o.GetComponent<Contacts>();
  if (!contacts) return;
  for (const Contacts::Hit& h : contacts->hits)
    t.notices.push_back(std::to_string(step) + " " + o.name() + " " + (h.trigger ? "T " : "C ") + h.otherTag + " " +
                        h.ownCollider + " " + std::to_string(h.relativeVelocity.x) + " " +
                        std::to_string(h.relativeVelocity.y));
  contacts->hits.clear();
}

// A row of 700 still boxes along x at y = -1 (every fourth one-way, every ninth a trigger)
// with a trigger gate every 6 units along y = 0. A ball with gravity is thrown along it,
// bounces on the row, is moved through its transform 500 units on at step 120 (onto a box
// there), one far box is moved next to the ball's new place while parked, a far gate is
// switched off and one destroyed; a kinematic runner sweeps the gates by its velocity.
Trace Play(int parkFrom) {
  Time::Reset();
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime{platform, prefs};
  Physics2D& physics = runtime.AddSystem<Physics2D>();
  physics.parkStaticsFrom = parkFrom;
  Object *ball = nullptr, *runner = nullptr, *mover = nullptr, *gateOff = nullptr, *gateGone = nullptr;
  runtime.RegisterScene("T", [&](Scene& s) {
    for (int i = 0; i < 700; ++i) {
      Object& o = s.CreateObject("step" + std::to_string(i));
      o.tag = "Step";
      o.localPosition = {1.5f * static_cast<float>(i), -1.0f - 0.1f * static_cast<float>(i % 3), 0};
      auto& box = o.AddComponent<BoxCollider2D>();
      box.size = {1.2f, 0.5f};
      box.oneWay = i % 4 == 0;
      box.isTrigger = i % 9 == 0;
      box.bounciness = 0.6f;
      o.AddComponent<Contacts>();
      if (i == 650) {
        mover = &o;
        o.tag = "Moved";
      }
    }
    for (int i = 0; i < 200; ++i) {
      Object& o = s.CreateObject("gate" + std::to_string(i));
      o.tag = "Gate";
      o.localPosition = {6.0f * static_cast<float>(i), 0.5f, 0};
      o.AddComponent<CircleCollider2D>().isTrigger = true;
      if (i == 30) gateOff = &o;
      if (i == 31) gateGone = &o;
    }
    ball = &s.CreateObject("ball");
    ball->tag = "Ball";
    ball->localPosition = {0, 2, 0};
    auto& rb = ball->AddComponent<Rigidbody2D>();
    rb.fixedRotation = false;
    ball->AddComponent<CircleCollider2D>().radius = 0.3f;
    ball->AddComponent<Contacts>();
    runner = &s.CreateObject("runner");
    runner->tag = "Runner";
    runner->localPosition = {-3, 0.5f, 0};
    runner->AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    runner->AddComponent<BoxCollider2D>().size = {0.4f, 0.4f};
    runner->AddComponent<Contacts>();
  });
  EXPECT_TRUE(runtime.BootScene(0));
  Trace t;
  for (int step = 0; step < 400; ++step) {
    if (step == 1) {
      ball->GetComponent<Rigidbody2D>()->SetVelocity({9, 1});
      runner->GetComponent<Rigidbody2D>()->SetVelocity({40, 0});
    }
    if (step == 120) ball->localPosition = {1.5f * 400 + 0.2f, -0.2f, 0};
    if (step == 150) mover->localPosition = ball->position() + Vec3{4.1f, -2.3f, 0};
    if (step == 60) gateOff->SetActive(false);
    if (step == 70) runtime.Destroy(*gateGone);
    if (step == 200) gateOff->SetActive(true);
    runtime.Frame(Time::fixedDeltaTime);
    t.ball.push_back(ball->position());
    t.runner.push_back(runner->position());
    t.ballVelocity.push_back(ball->GetComponent<Rigidbody2D>()->velocity());
    for (const Object* o : runtime.roots()) Note(t, step, *o);
    t.mostParked = std::max(t.mostParked, physics.parkedBodyCount());
  }
  t.bodies = physics.bodyCount();
  t.shapes = physics.shapeCount();
  return t;
}

TEST(Parking, AFieldPlaysOutExactlyAsWithEveryStillColliderInTheWorld) {
  const Trace all = Play(INT_MAX);
  const Trace parked = Play(0);
  EXPECT_EQ(all.mostParked, 0);
  EXPECT_GT(parked.mostParked, 600);  // most of the field, away from the ball and the runner
  ASSERT_EQ(all.ball.size(), parked.ball.size());
  for (std::size_t i = 0; i < all.ball.size(); ++i) {
    ASSERT_EQ(all.ball[i], parked.ball[i]) << "step " << i;
    ASSERT_EQ(all.ballVelocity[i].x, parked.ballVelocity[i].x) << "step " << i;
    ASSERT_EQ(all.ballVelocity[i].y, parked.ballVelocity[i].y) << "step " << i;
    ASSERT_EQ(all.runner[i], parked.runner[i]) << "step " << i;
  }
  EXPECT_EQ(all.notices, parked.notices);
  // Touches of every kind were met on the way.
  const auto count = [&](const std::string& what) {
    int n = 0;
    for (const std::string& s : all.notices) n += s.find(what) != std::string::npos ? 1 : 0;
    return n;
  };
  EXPECT_GT(count("ball C Step"), 3);
  EXPECT_GT(count("ball T Step"), 0);
  EXPECT_GT(count("runner T Gate"), 20);
  EXPECT_GT(count("ball C Moved"), 0);  // the box moved while parked, met where it went
  EXPECT_EQ(all.bodies, parked.bodies);
  EXPECT_EQ(all.shapes, parked.shapes);
}

}  // namespace
}  // namespace slant::physics_test
