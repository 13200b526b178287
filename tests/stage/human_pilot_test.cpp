// The pilot that plays as a person would: it acts only on what it saw a reaction time ago,
// and after a tap it waits to see the turn before it taps again; it still gets through
// what it had time to see.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppFrame.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"
#include "scenes/game/Hazards.h"
#include "stage/Autoplay.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage {
namespace {

class HumanPilot : public ::testing::Test {
 protected:
  void Boot(std::uint32_t seed) {
    Random::InitState(seed);
    Time::Reset();
    pilot = &t.runtime.AddSystem<AutoplayPilot>();
    pilot->enabled = true;
    pilot->human = true;
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene(app::kGameScene, scenes::BuildGameScene);
    t.Boot(app::kGameScene);
  }
  PlayerCtrl& runner() { return PlayerCtrl::instance.Require(); }
  // Runs `seconds`, noting the running time of every press the pilot makes.
  void Play(float seconds) {
    for (float s = 0; s < seconds && !runner().isGameover; s += TestRuntime::kFrame) {
      const int before = pilot->presses();
      t.Step();
      if (pilot->presses() != before) pressedAt.push_back(Time::time);
    }
  }

  TestRuntime t;
  AutoplayPilot* pilot = nullptr;
  std::vector<double> pressedAt;
};

TEST_F(HumanPilot, TapsNoFasterThanItCanSeeItsTurns) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    pressedAt.clear();
    Boot(seed);
    Play(8.0f);
    EXPECT_FALSE(runner().isGameover) << "a person lasts the first eight seconds";
    ASSERT_GE(pressedAt.size(), 4u);
    for (std::size_t i = 1; i < pressedAt.size(); ++i)
      EXPECT_GE(pressedAt[i] - pressedAt[i - 1], pilot->reactionSeconds - 1e-3) << i;
  }
}

TEST_F(HumanPilot, ReactsToWhatAppearsOnlyAReactionTimeLater) {
  Boot(4);
  pilot->enabled = false;
  // An empty field, only the walls left, and the runner far left, sliding right.
  for (Object* o : t.runtime.roots())
    if (o->CompareTag("Enemy")) t.runtime.Destroy(*o);
  t.Step();
  ASSERT_TRUE(t.Press("OnMouseButtonRight"));
  Vec3 at = runner().transform().position();
  at.x = -3.0f;
  runner().transform().SetPosition(at);
  t.Step();
  // A crate comes up on the runner's line, to meet it in about 1.2 s; the pilot looks
  // from now on.
  at = runner().transform().position();
  ASSERT_NE(t.runtime.Instantiate(scenes::game::HazardTemplates()[1], {at.x + 2.5f, at.y - 5.0f, 0}), nullptr);
  pilot->enabled = true;
  const double shown = Time::time;
  Play(2.0f);
  EXPECT_FALSE(runner().isGameover);
  ASSERT_FALSE(pressedAt.empty()) << "it never turned away";
  EXPECT_GE(pressedAt.front() - shown, pilot->reactionSeconds - 1e-3);
  EXPECT_LT(pressedAt.front() - shown, 1.0) << "it saw the crate too late";
}

}  // namespace
}  // namespace slant::stage
