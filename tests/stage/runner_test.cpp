// The steered runner: its start, its two steps in a press frame, the score label, and
// what a collision does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/AppFrame.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"
#include "tests/stage/StageTestScene.h"

namespace slant::stage {
namespace {

using testing::BuildStage;
using testing::StageOptions;
using testing::StageRefs;

constexpr float kStep = 0.1f * 21.0f;  // units per second on each axis

class Runner : public ::testing::Test {
 protected:
  // `extra` adds what a test needs to the stage scene.
  void Boot(std::function<void(Scene&)> extra = {}) {
    t.AddScene(app::kGameScene, [this, extra](Scene& s) {
      BuildStage(s, options, refs);
      if (extra) extra(s);
    });
    t.Boot(app::kGameScene);
  }
  PlayerCtrl& runner() { return *refs.runner; }
  bool Shown(const Ref<Object>& o) { return o->activeSelf(); }

  TestRuntime t;
  StageOptions options;
  StageRefs refs;
};

TEST_F(Runner, StartsMovingLeftAndDownWithTheOtherButtonOnShow) {
  Boot();
  EXPECT_EQ(runner().MoveSpeed, 21.0f);  // the scene's 5 was replaced when it was created
  const float dt = 0.01f;
  t.Step(1, dt);
  EXPECT_TRUE(runner().LeftBool);
  EXPECT_FALSE(runner().RightBool);
  EXPECT_FALSE(Shown(runner().LeftButton));
  EXPECT_TRUE(Shown(runner().RightButton));
  EXPECT_TRUE(Shown(runner().PlayerLeftObj));
  EXPECT_FALSE(Shown(runner().PlayerRightObj));
  // The first frame holds the start step and the tick's step; later frames one each.
  EXPECT_NEAR(runner().transform().position().x, -2 * kStep * dt, 1e-5);
  t.Step(99, dt);
  const Vec3 p = runner().transform().position();
  EXPECT_NEAR(p.x, -kStep * 1.01f, 1e-4);
  EXPECT_NEAR(p.y, -kStep * 1.01f, 1e-4);
}

TEST_F(Runner, APressFrameTakesTheControlsStepAndTheTicksStep) {
  Boot();
  const float dt = 0.02f;
  t.Step(5, dt);
  const Vec3 before = runner().transform().position();
  // A tap on the turn-right control: the click runs in the frame's input step.
  t.runtime.input().QueuePointer({PointerEvent::Kind::Down, {880, 1700}});
  t.runtime.input().QueuePointer({PointerEvent::Kind::Up, {880, 1700}});
  t.Step(1, dt);
  const Vec3 after = runner().transform().position();
  EXPECT_NEAR(after.x - before.x, 2 * kStep * dt, 1e-5);
  EXPECT_NEAR(after.y - before.y, -2 * kStep * dt, 1e-5);
  EXPECT_TRUE(runner().RightBool);
  EXPECT_TRUE(Shown(runner().LeftButton));
  EXPECT_FALSE(Shown(runner().RightButton));
  EXPECT_FALSE(Shown(runner().PlayerLeftObj));
  EXPECT_TRUE(Shown(runner().PlayerRightObj));
  t.Step(1, dt);
  EXPECT_NEAR(runner().transform().position().x - after.x, kStep * dt, 1e-5);
}

struct LabelCase {
  int frames;
  float frameSeconds;
  const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.frames << " x " << c.frameSeconds << " s"; }

class ScoreLabel : public Runner, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ScoreLabel, ShowsTheSecondsWithOneDecimal) {
  Boot();
  t.Step(GetParam().frames, GetParam().frameSeconds);
  EXPECT_EQ(runner().socreText->text, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreLabel,
                         ::testing::Values(LabelCase{1, 1.0f / 60.0f, "0.0"}, LabelCase{1, 0.06f, "0.1"},
                                           LabelCase{327, 0.01f, "3.3"}, LabelCase{10, 1.0f, "10.0"}));

// A solid block in the runner's path, carrying `tag`; the runner meets it after about
// 0.85 seconds.
class RunnerHits : public Runner, public ::testing::WithParamInterface<std::string> {
 protected:
  void BootWithBlock(const std::string& tag) {
    Boot([tag](Scene& s) {
      Object& runner = *s.runtime().Find("Player");
      auto& body = runner.AddComponent<Rigidbody2D>();
      body.gravityScale = 0.0f;
      runner.AddComponent<CircleCollider2D>().radius = 0.3f;
      Object& block = s.CreateObject("Block");
      block.tag = tag;
      block.localPosition = {-2.5f, -2.5f, 0};
      block.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    });
  }
};

TEST_F(RunnerHits, AnEnemyEndsTheGameOnceAndTheScoreStops) {
  BootWithBlock("Enemy");
  t.RunFor(1.0f);
  ASSERT_TRUE(runner().isGameover);
  EXPECT_FALSE(runner().LeftBool);
  EXPECT_FALSE(runner().RightBool);
  EXPECT_TRUE(Shown(refs.manager->gameoverPannel));
  const float score = runner().score;
  EXPECT_GT(score, 0.8f);
  EXPECT_LT(score, 0.95f);
  EXPECT_EQ(refs.manager->GameOverScoreText->text, "1");  // rounded on the panel, cut in the store
  EXPECT_EQ(t.prefs.GetInt(app::kScore, -1), 0);
  t.Step(30);
  EXPECT_EQ(runner().score, score);
  EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_P(RunnerHits, AnythingElseIsPassedThrough) {
  BootWithBlock(GetParam());
  t.RunFor(1.5f);
  EXPECT_FALSE(runner().isGameover);
  EXPECT_FALSE(Shown(refs.manager->gameoverPannel));
  EXPECT_FALSE(t.prefs.HasKey(app::kScore));
  EXPECT_GT(runner().score, 1.4f);
}

INSTANTIATE_TEST_SUITE_P(Tags, RunnerHits, ::testing::Values("Player", "", "enemy", "Enemy "));

}  // namespace
}  // namespace slant::stage
