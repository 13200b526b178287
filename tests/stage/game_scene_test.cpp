// The real play scene: a run nobody steers ends against the field's edge, the result is
// kept, the hazard stream keeps its number, every control reaches its handler, and the
// autoplay pilot outlasts an unsteered run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "stage/Autoplay.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage {
namespace {

// Boots the scene from BuildGameScene inside a TestRuntime and plays it frame by frame, either
// with nobody steering, through presses on named handlers, or with AutoplayPilot pressing.
// Outcomes are read back through the static PlayerCtrl and GameManager references, the
// preferences, the log and DescribePlay. Boot comes before runner() or manager(), whose Require()
// needs the objects the scene creates. After a scene load or restart the tests step the runtime
// before they look at the new scene.
class PlayScene : public ::testing::Test {
 protected:
  void Boot() {
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene(app::kGameScene, scenes::BuildGameScene);
    t.Boot(app::kGameScene);
  }
  PlayerCtrl& runner() { return PlayerCtrl::instance.Require(); }
  GameManager& manager() { return GameManager::instace.Require(); }
  // Runs until the game is over or `seconds` have passed; the seconds played.
  float PlayUntilOver(float seconds) {
    // Time is counted in whole frames, so the cast drops a last partial frame. A hit during the
    // first Step gives one kFrame, not zero, because i + 1 counts the frame just run.
    const int frames = static_cast<int>(seconds / TestRuntime::kFrame);
    for (int i = 0; i < frames; ++i) {
      t.Step();
      if (runner().isGameover) return static_cast<float>(i + 1) * TestRuntime::kFrame;
    }
    return seconds;
  }
  int HazardsInPlay() const {
    int n = 0;
    // An object marked for removal can still be listed among the roots; counting it would show a
    // recycled hazard and its replacement together as two.
    for (Object* o : t.runtime.roots())
      if (o->CompareTag("Enemy") && !o->destroyPending()) ++n;
    return n;
  }

  TestRuntime t;
};

TEST_F(PlayScene, AnUnsteeredRunEndsOnTheGameOverPanelAndItsResultIsKept) {
  Boot();
  const float played = PlayUntilOver(10.0f);
  ASSERT_TRUE(runner().isGameover) << "nothing was hit in 10 s";
  EXPECT_GT(played, 1.0f);
  EXPECT_TRUE(manager().gameoverPannel->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.0f);
  // The stored score is cut to whole seconds: 3.7 is kept as 3. The store starts without a best,
  // so the same number becomes the best, and the -1 fallback exposes a key that was never written.
  const int whole = static_cast<int>(runner().score);
  EXPECT_EQ(t.prefs.GetInt(app::kScore, -1), whole);
  EXPECT_EQ(t.prefs.GetInt(app::kBestScore, -1), whole);
  EXPECT_EQ(DescribePlay(t.runtime),
            "score " + runner().socreText->text + ", best " + std::to_string(whole) + ", game over: yes");

  // The card comes up once the hit's shake is over.
  EXPECT_FALSE(t.Press("ReStartButton"));
  // Time::timeScale is still 0 here, so the card must come up without the help of scaled time.
  t.RunFor(0.5f);
  ASSERT_TRUE(t.Press("ReStartButton"));
  t.Step(2);
  EXPECT_EQ(t.DurableStore().GetInt(app::kScore, -1), whole);
  EXPECT_EQ(t.DurableStore().GetInt(app::kBestScore, -1), whole);
  EXPECT_FALSE(runner().isGameover);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PlayScene, StartsWithSoundOnAndTheRightTurnOnShow) {
  Boot();
  t.Step();
  EXPECT_EQ(t.log.Count("Sound : 1"), 1);
  EXPECT_TRUE(manager().SoundOffObj->activeSelf());
  EXPECT_FALSE(manager().SoundOnObj->activeSelf());
  // FindButton passes over the hidden left control, so a null result means that turn is not on
  // offer.
  EXPECT_NE(FindButton(t.runtime, "OnMouseButtonRight"), nullptr);
  EXPECT_EQ(FindButton(t.runtime, "OnMouseButtonLeft"), nullptr);
  EXPECT_EQ(DescribePlay(t.runtime), "score 0.0, best 0, game over: no");
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(PlayScene, EveryHandlerHasItsControlClearOfTheBannerStrip) {
  Boot();
  t.Step();
  std::set<std::string> bound;
  // components() also yields buttons on closed panels and the turn not on show, which is why
  // handlers can be checked here without opening anything.
  for (Component* c : t.runtime.components()) {
    auto* b = dynamic_cast<Button*>(c);
    if (!b) continue;
    bound.insert(b->handlerName());
    ASSERT_NE(b->target(), nullptr) << b->handlerName();
    const auto* rt = b->gameObject().GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << b->handlerName();
    // Canvas y grows downwards, so a control that starts at 180 fails even if most of it lies
    // below 200.
    EXPECT_GE(rt->CanvasRect().y, 200.0f) << b->handlerName() << " reaches into the banner strip";
  }
  for (const char* handler : {"OnMouseButtonLeft", "OnMouseButtonRight", "StopPannel", "SopPannelExit",
                              "MainRestartBtn", "MainRestartBtnExit", "GameReStart", "ReStartButton", "MainMenuBtn",
                              "MainMenuBtnExit", "MainScnen", "HelpButton", "HelpButtonExit", "RightHelpBtn",
                              "LeftHelpBtn", "SoundOnButton", "SoundOffButton", "CardButtonClick"})
    EXPECT_TRUE(bound.count(handler)) << handler << " has no control";
}

TEST_F(PlayScene, PanelsOpenFromThePauseMenuAndTheBackKeyClosesThemInTurn) {
  t.platform.android = true;
  Boot();
  t.Step(30);
  ASSERT_TRUE(t.Press("StopPannel"));
  ASSERT_TRUE(t.Press("HelpButton"));
  ASSERT_TRUE(t.Press("RightHelpBtn"));
  EXPECT_TRUE(manager().HelpImg2->activeSelf());
  t.ReleaseBack();
  EXPECT_FALSE(manager().HelpObj->activeSelf());
  ASSERT_TRUE(t.Press("MainMenuBtn"));
  // The menu question is closed by its own button, so the next back key has the restart question
  // to close and not this one.
  ASSERT_TRUE(t.Press("MainMenuBtnExit"));
  ASSERT_TRUE(t.Press("MainRestartBtn"));
  t.ReleaseBack();
  EXPECT_FALSE(manager().MainRestartObj->activeSelf());
  // The pause menu is still open under the closed question, so time must stay frozen until the
  // last back key.
  EXPECT_EQ(Time::timeScale, 0.0f);
  t.ReleaseBack();
  EXPECT_FALSE(manager().StopObj->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PlayScene, AutoplayOutlastsAnUnsteeredRunAndTheStreamKeepsItsNumber) {
  Boot();
  const float unsteered = PlayUntilOver(20.0f);
  ASSERT_TRUE(runner().isGameover);

  t.runtime.LoadScene(app::kGameScene);
  t.Step();
  auto& pilot = t.runtime.AddSystem<AutoplayPilot>();
  pilot.enabled = true;
  const int hazards = HazardsInPlay();
  EXPECT_EQ(hazards, 5);
  float played = 0.0f;
  for (int second = 0; second < 30 && !runner().isGameover; ++second) {
    played += PlayUntilOver(1.0f);
    // A recycled hazard has to be replaced by exactly one other; a lost or doubled copy shows up
    // within a second of play.
    ASSERT_EQ(HazardsInPlay(), hazards) << "after " << played << " s";
  }
  // The loop stops after 30 s, so this can hold only if the unsteered run took under 6 s: a run of
  // 2 s asks the pilot for more than 10.
  EXPECT_GT(played, 5 * unsteered);
  EXPECT_GT(pilot.presses(), 5);
}

TEST_F(PlayScene, AutoplayLeavesPausedAndFinishedGamesAlone) {
  Boot();
  auto& pilot = t.runtime.AddSystem<AutoplayPilot>();
  pilot.enabled = true;
  t.Step(60);
  ASSERT_TRUE(t.Press("StopPannel"));
  const int presses = pilot.presses();
  t.Step(60);
  EXPECT_EQ(pilot.presses(), presses);
  // Pausing clears both directions, so a resumed runner stands until something presses a turn.
  EXPECT_FALSE(runner().LeftBool || runner().RightBool);
  ASSERT_TRUE(t.Press("SopPannelExit"));
  t.Step(3);
  EXPECT_TRUE(runner().LeftBool || runner().RightBool);  // it starts the standing runner again
  // Ending the run by a direct call spares the test from waiting for a collision.
  runner().GameOver();
  const int atOver = pilot.presses();
  t.Step(30);
  EXPECT_EQ(pilot.presses(), atOver);
}

TEST_F(PlayScene, DescribesNothingOutsideThePlayScene) {
  Boot();
  t.Step();
  // The order matters: the pause menu opens first, then the question about leaving, and the last
  // press leaves for the main scene.
  for (const char* control : {"StopPannel", "MainMenuBtn", "MainScnen"}) ASSERT_TRUE(t.Press(control)) << control;
  t.Step();
  EXPECT_EQ(t.runtime.activeSceneName(), app::kMainScene);
  EXPECT_EQ(DescribePlay(t.runtime), "");
}

}  // namespace
}  // namespace slant::stage
