// The stage manager: set-up and the sound switch, the game-over record, the back chain,
// pause and resume with the runner, help pages, and the time scale across scene loads.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/core/Time.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"
#include "tests/stage/StageTestScene.h"

namespace slant::stage {
namespace {

using testing::BuildStage;
using testing::StageOptions;
using testing::StageRefs;

// Shared fixture for the stage manager tests. A test calls Boot, steps at least one frame so that
// set-up has run, then presses handlers by name and reads panels, time scale, store and log. The
// stage builder writes the components it creates into `refs`, so gm() and runner() need a booted
// scene and give the current scene's components after a reload.
class StageManager : public ::testing::Test {
 protected:
  // The options are kept in a member because the play scene's builder reads them through `this`
  // each time the scene loads, so a reload builds the same variant. The menu scene is registered
  // too, which gives the leave-for-menu handler a scene to load.
  void Boot(StageOptions opt = {}) {
    options = opt;
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene(app::kGameScene, [this](Scene& s) { BuildStage(s, options, refs); });
    t.Boot(app::kGameScene);
  }
  GameManager& gm() { return *refs.manager; }
  PlayerCtrl& runner() { return *refs.runner; }
  bool Shown(const Ref<Object>& o) { return o->activeSelf(); }

  TestRuntime t;
  StageOptions options;
  StageRefs refs;
};

TEST_F(StageManager, SetUpHidesGameOverRunsTimeAndSetsUpTheScreen) {
  // The time scale is a static, so a value set before Boot is still there when the scene starts.
  Time::timeScale = 0.0f;  // as a paused game leaves it
  Boot();
  // Showing the panel between Boot and the first step proves that set-up runs in the first frame.
  // Had Boot already run it, the panel would still be shown below.
  gm().gameoverPannel->SetActive(true);
  t.Step();
  EXPECT_FALSE(Shown(gm().gameoverPannel));
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(t.platform.neverSleepRequests, 1);
  // An assert, because the next lines index element 0 and must not run on an empty list.
  ASSERT_EQ(t.platform.resolutionRequests.size(), 1u);
  EXPECT_EQ(t.platform.resolutionRequests[0].width, 1080);
  EXPECT_EQ(t.platform.resolutionRequests[0].height, 1920);
  EXPECT_TRUE(t.platform.resolutionRequests[0].fullscreen);
}

TEST_F(StageManager, SetUpMakesThePreviousGamesResultDurable) {
  // `prefs` is what the game reads and writes; DurableStore() shows only what has been saved.
  // Values put in before Boot stand for a result that the last game set but did not save.
  t.prefs.SetInt(app::kScore, 17);
  t.prefs.SetInt(app::kBestScore, 23);
  Boot();
  EXPECT_FALSE(t.DurableStore().HasKey(app::kScore));  // nothing saved before the first frame
  t.Step();
  EXPECT_EQ(t.DurableStore().GetInt(app::kScore), 17);
  EXPECT_EQ(t.DurableStore().GetInt(app::kBestScore), 23);
}

// One start of the scene: the stored switch, the field's scene value, and what set-up makes of
// them. Value 0 shows the on object, 1 shows the off object, and any other value tried here leaves
// both objects alone and logs nothing.
struct SoundCase {
  std::optional<int> stored;  // "SoundCheck" in the store, or absent
  int sceneValue;             // the manager's field as the scene set it
  std::optional<int> logged;  // the value of the "Sound : " line, or no line
  bool onShown, offShown;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", scene " << c.sceneValue;
}

class SoundSetUp : public StageManager, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSetUp, FollowsTheStoredSwitchWithTheSceneValueAsDefault) {
  const SoundCase c = GetParam();
  // With no stored value the key stays absent, which is not the same as a stored 0: {0, 1} ends at
  // 0, while {nothing, 1} ends at 1.
  if (c.stored) t.prefs.SetInt(app::kSoundCheck, *c.stored);
  StageOptions opt;
  opt.soundCheck = c.sceneValue;
  Boot(opt);
  t.Step();
  EXPECT_EQ(Shown(gm().SoundOnObj), c.onShown);
  EXPECT_EQ(Shown(gm().SoundOffObj), c.offShown);
  // Only lines with the sound prefix are collected, so other log output cannot disturb the check.
  // Comparing the whole list also catches a line logged twice.
  std::vector<std::string> soundLines;
  for (const auto& line : t.log.Texts())
    if (line.rfind("Sound : ", 0) == 0) soundLines.push_back(line);
  if (c.logged)
    EXPECT_EQ(soundLines, std::vector<std::string>{"Sound : " + std::to_string(*c.logged)});
  else
    EXPECT_TRUE(soundLines.empty());
  // The field takes the stored value even when it is neither 0 nor 1: stored 7 over scene value 1
  // gives 7, though no object is switched.
  EXPECT_EQ(gm().SoundCheck, c.stored.value_or(c.sceneValue));
}

// Both sound objects start shown in the test scene, so "untouched" shows as both shown.
INSTANTIATE_TEST_SUITE_P(Table, SoundSetUp,
                         ::testing::Values(SoundCase{std::nullopt, 0, 0, true, false},
                                           SoundCase{std::nullopt, 1, 1, false, true}, SoundCase{0, 1, 0, true, false},
                                           SoundCase{1, 0, 1, false, true}, SoundCase{7, 1, std::nullopt, true, true},
                                           SoundCase{-1, 0, std::nullopt, true, true}));

TEST_F(StageManager, SoundButtonsSwapTheObjectsLogAndSaveAtOnce) {
  Boot();
  t.Step();
  // Drops what set-up logged, so the exact list at the end holds only the lines of the two
  // presses.
  t.log.Clear();
  ASSERT_TRUE(t.Press("SoundOnButton"));
  EXPECT_FALSE(Shown(gm().SoundOnObj));
  EXPECT_TRUE(Shown(gm().SoundOffObj));
  EXPECT_EQ(gm().SoundCheck, 1);
  // The fallback -5 is a value neither button writes, so a missing key cannot pass for a saved
  // one. No frame is stepped after the press, so the handler itself must have saved.
  EXPECT_EQ(t.DurableStore().GetInt(app::kSoundCheck, -5), 1);
  ASSERT_TRUE(t.Press("SoundOffButton"));
  EXPECT_TRUE(Shown(gm().SoundOnObj));
  EXPECT_FALSE(Shown(gm().SoundOffObj));
  EXPECT_EQ(t.DurableStore().GetInt(app::kSoundCheck, -5), 0);
  EXPECT_EQ(t.log.Texts(), (std::vector<std::string>{"Sound : 1", "Sound : 0"}));
}

// One game over: the runner's score and the stored best before it, then the panel texts, the
// stored numbers and the manager's field after it. Panel texts are rounded and stored numbers are
// cut, so 10.7 shows as "11" but is stored as 10.
struct EndCase {
  float score;
  std::optional<int> storedBest;
  const char* panelScore;
  const char* panelBest;
  int storedScore;
  int storedBestAfter;
  int bestField;  // the manager's `bestscore`, which starts at -99 here
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << "score " << c.score << ", best " << (c.storedBest ? std::to_string(*c.storedBest) : "none");
}

class GameOverRecord : public StageManager, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameOverRecord, ShowsRoundedValuesAndStoresCutOnes) {
  const EndCase c = GetParam();
  if (c.storedBest) t.prefs.SetInt(app::kBestScore, *c.storedBest);
  Boot();
  t.Step();
  // Set after the first step, so that set-up cannot overwrite it. If -99 is still there at the
  // end, the game over did not take the new-best path.
  gm().bestscore = -99;
  // No frame is stepped between this and GameOver, as a tick would add its time to the score.
  runner().score = c.score;
  runner().GameOver();
  EXPECT_TRUE(Shown(gm().gameoverPannel));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FLOAT_EQ(gm().GameOverSocre, c.score);
  EXPECT_EQ(gm().GameOverScoreText->text, c.panelScore);
  EXPECT_EQ(gm().GameOverBestScoreText->text, c.panelBest);
  EXPECT_EQ(t.prefs.GetInt(app::kScore, -1), c.storedScore);
  EXPECT_TRUE(t.prefs.HasKey(app::kBestScore));
  EXPECT_EQ(t.prefs.GetInt(app::kBestScore, -1), c.storedBestAfter);
  EXPECT_EQ(gm().bestscore, c.bestField);
  // Not durable yet: only the next scene start saves.
  EXPECT_FALSE(t.DurableStore().HasKey(app::kScore));
}

// The best is compared with the uncut score. 20.3 beats a stored 20, so the field becomes 20
// although the stored number looks unchanged; 20.0 only equals it, so the field keeps -99. With no
// stored best, 0.4 still counts as a new best and stores 0.
INSTANTIATE_TEST_SUITE_P(Table, GameOverRecord,
                         ::testing::Values(EndCase{10.7f, std::nullopt, "11", "11", 10, 10, 10},
                                           EndCase{12.4f, 20, "12", "20", 12, 20, -99},
                                           EndCase{20.3f, 20, "20", "20", 20, 20, 20},
                                           EndCase{20.0f, 20, "20", "20", 20, 20, -99},
                                           EndCase{0.4f, std::nullopt, "0", "0", 0, 0, 0}));

TEST_F(StageManager, GameOverFreezesTimeForTheRestOfTheScene) {
  Boot();
  t.Step(30);
  runner().GameOver();
  // Score and position are taken after the game over and compared exactly, not within a tolerance:
  // a frozen frame must add nothing at all.
  const float score = runner().score;
  const Vec3 at = runner().transform().position();
  t.Step(20);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(runner().score, score);
  EXPECT_EQ(runner().transform().position(), at);
  EXPECT_FALSE(runner().LeftBool);
  EXPECT_FALSE(runner().RightBool);
  // A turn control now only swaps the controls and looks.
  ASSERT_TRUE(t.Press("OnMouseButtonRight"));
  t.Step();
  // Checked again after the press because in running play a turn control takes a step of its own
  // besides the tick's.
  EXPECT_EQ(runner().transform().position(), at);
  EXPECT_TRUE(Shown(runner().PlayerRightObj));
  EXPECT_EQ(Time::timeScale, 0.0f);
}

// The play scene is registered twice: as "GameScene" and, at a later index, as a practice
// copy that the test starts in. The index restart reloads the copy; the named one loads
// "GameScene".
struct RestartCase {
  const char* handler;
  const char* sceneAfter;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.handler; }

// Runs the same restart through both handlers; only the scene that is active afterwards differs.
class Restart : public StageManager, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, StartsAFreshGameAndMakesTheResultDurableBeforeItsFirstFrame) {
  t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
  t.AddScene(app::kGameScene, [this](Scene& s) { BuildStage(s, options, refs); });
  t.AddScene("Practice", [this](Scene& s) { BuildStage(s, options, refs); });
  t.Boot("Practice");
  t.Step();
  // A fraction that rounding and cutting treat differently: the store must hold 31, not 32.
  runner().score = 31.6f;
  runner().GameOver();
  // These handles to the old components must test false once the old scene is gone, which shows
  // that the restart built new ones and did not reset the old.
  const Ref<GameManager> oldManager = GameManager::instace;
  const Ref<PlayerCtrl> oldRunner = PlayerCtrl::instance;
  ASSERT_TRUE(t.Press(GetParam().handler));
  EXPECT_EQ(t.runtime.activeSceneName(), "Practice");  // loads wait for the frame's end
  t.Step();
  EXPECT_EQ(t.runtime.activeSceneName(), GetParam().sceneAfter);
  // The new scene is loaded by now, but its set-up has not run, so the result is still only in the
  // unsaved store.
  EXPECT_FALSE(t.DurableStore().HasKey(app::kScore));
  t.Step();  // the new stage manager's set-up saves
  EXPECT_EQ(t.DurableStore().GetInt(app::kScore), 31);
  EXPECT_EQ(t.DurableStore().GetInt(app::kBestScore), 31);
  EXPECT_FALSE(oldManager);
  EXPECT_FALSE(oldRunner);
  // The static instances must have moved on to the new scene's components, which the builder has
  // just written into `refs`.
  EXPECT_EQ(GameManager::instace.get(), refs.manager);
  EXPECT_EQ(PlayerCtrl::instance.get(), refs.runner);
  // Not exactly zero, because the new runner has already had a tick in the frame that ran set-up.
  EXPECT_LT(runner().score, 0.1f);
  EXPECT_FALSE(runner().isGameover);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(ByIndexAndByName, Restart,
                         ::testing::Values(RestartCase{"ReStartButton", "Practice"},
                                           RestartCase{"GameReStart", "GameScene"}));

// One back-key press per row: the panels and time scale after it, in chain order.
TEST_F(StageManager, BackChainTakesTheFirstRowThatAppliesOncePerPress) {
  t.platform.android = true;
  Boot();
  t.Step();
  // Three panels are opened together so that each press has several candidates and the order of
  // the chain decides which one closes.
  gm().MainRestartObj->SetActive(true);
  gm().MainMenuObj->SetActive(true);
  gm().HelpObj->SetActive(true);
  struct Row {
    bool restart, menu, help, stop;
    float timeScale;
  };
  // Closing a panel in rows 1 to 3 leaves the time scale at 1. Only when none of the three is open
  // does a press reach pause, and the next press then finds the pause panel and resumes.
  const std::vector<Row> after = {
      {false, true, true, false, 1.0f},    // 1: the restart panel
      {false, false, true, false, 1.0f},   // 2: the menu panel
      {false, false, false, false, 1.0f},  // 3: help
      {false, false, false, true, 0.0f},   // 4: pause
      {false, false, false, false, 1.0f},  // 5: resume
  };
  for (std::size_t i = 0; i < after.size(); ++i) {
    t.ReleaseBack();
    const Row& r = after[i];
    EXPECT_EQ(Shown(gm().MainRestartObj), r.restart) << "press " << i + 1;
    EXPECT_EQ(Shown(gm().MainMenuObj), r.menu) << "press " << i + 1;
    EXPECT_EQ(Shown(gm().HelpObj), r.help) << "press " << i + 1;
    EXPECT_EQ(Shown(gm().StopObj), r.stop) << "press " << i + 1;
    EXPECT_EQ(Time::timeScale, r.timeScale) << "press " << i + 1;
  }
}

// The back key acts on release, so holding it does nothing.
TEST_F(StageManager, HeldBackKeyStepsOnceAndOtherPlatformsIgnoreIt) {
  t.platform.android = true;
  Boot();
  t.Step();
  t.runtime.input().QueueKeyDown(KeyCode::Escape);
  t.Step(10);  // held, never released
  EXPECT_FALSE(Shown(gm().StopObj));
  t.runtime.input().QueueKeyUp(KeyCode::Escape);
  t.Step();
  EXPECT_TRUE(Shown(gm().StopObj));
  // Ten more frames without a key event: a release that was seen twice would have closed the panel
  // again.
  t.Step(10);
  EXPECT_TRUE(Shown(gm().StopObj));

  // The pause panel is open here, so a back key that was still obeyed would close it.
  t.platform.android = false;
  t.ReleaseBack();
  EXPECT_TRUE(Shown(gm().StopObj));
}

// The restart panel comes before pause in the chain. Closing it must leave the time scale at 0,
// since the pause panel beneath it is still open.
TEST_F(StageManager, BackWithRestartOverPauseClosesRestartThenResumes) {
  t.platform.android = true;
  Boot();
  t.Step();
  ASSERT_TRUE(t.Press("StopPannel"));
  ASSERT_TRUE(t.Press("MainRestartBtn"));
  t.ReleaseBack();
  EXPECT_FALSE(Shown(gm().MainRestartObj));
  EXPECT_TRUE(Shown(gm().StopObj));
  EXPECT_EQ(Time::timeScale, 0.0f);
  t.ReleaseBack();
  EXPECT_FALSE(Shown(gm().StopObj));
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// The game-over panel has no row in the back chain, so the first press opens pause over it. The
// second closes pause, but unlike a normal resume it must not set the time scale back to 1.
TEST_F(StageManager, BackAfterGameOverShowsPauseOverItAndTimeStaysFrozen) {
  t.platform.android = true;
  Boot();
  t.Step();
  runner().GameOver();
  t.ReleaseBack();
  EXPECT_TRUE(Shown(gm().StopObj));
  EXPECT_TRUE(Shown(gm().gameoverPannel));
  t.ReleaseBack();
  EXPECT_FALSE(Shown(gm().StopObj));
  EXPECT_TRUE(Shown(gm().gameoverPannel));
  EXPECT_EQ(Time::timeScale, 0.0f);
}

// The pause button also clears the runner's direction, and the exit button only hides the panel.
// Time starts again in the runner's next tick, and movement only after a new turn.
TEST_F(StageManager, PauseButtonStopsTheRunnerAndResumeWaitsForItsNextTick) {
  Boot();
  t.Step(10);
  ASSERT_TRUE(t.Press("StopPannel"));
  EXPECT_TRUE(Shown(gm().StopObj));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(runner().LeftBool);
  EXPECT_FALSE(runner().RightBool);
  const float score = runner().score;
  const Vec3 at = runner().transform().position();
  t.Step(10);
  EXPECT_EQ(runner().score, score);
  EXPECT_EQ(runner().transform().position(), at);

  ASSERT_TRUE(t.Press("SopPannelExit"));
  EXPECT_FALSE(Shown(gm().StopObj));
  EXPECT_EQ(Time::timeScale, 0.0f);  // not 1: the runner's tick resumes play
  // The tick sets the scale to 1 during this frame, but the frame's own time was already fixed as
  // zero, so the score can grow only from the next frame on.
  t.Step();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(runner().score, score);  // that frame had begun frozen
  t.Step(10);
  EXPECT_GT(runner().score, score);                // the clock runs again ...
  EXPECT_EQ(runner().transform().position(), at);  // ... but the runner stands until a turn

  ASSERT_TRUE(t.Press("OnMouseButtonRight"));
  t.Step();
  EXPECT_GT(runner().transform().position().x, at.x);
  EXPECT_LT(runner().transform().position().y, at.y);
}

// Unlike the pause button, the back key leaves the direction flags alone, so the runner moves on
// after resuming without a new turn.
TEST_F(StageManager, BackKeyPauseKeepsTheRunnersDirection) {
  t.platform.android = true;
  Boot();
  t.Step(10);
  t.ReleaseBack();
  EXPECT_TRUE(runner().LeftBool);
  const Vec3 at = runner().transform().position();
  t.Step(10);
  EXPECT_EQ(runner().transform().position(), at);
  t.ReleaseBack();  // resumes at once; this frame began frozen
  EXPECT_EQ(Time::timeScale, 1.0f);
  // One more frame is needed before any movement shows, as the frame that handled the key had zero
  // time.
  t.Step();
  EXPECT_LT(runner().transform().position().x, at.x);
}

TEST_F(StageManager, PanelsOtherThanPauseDoNotStopTheGame) {
  Boot();
  t.Step();
  ASSERT_TRUE(t.Press("HelpButton"));
  ASSERT_TRUE(t.Press("MainMenuBtn"));
  ASSERT_TRUE(t.Press("MainRestartBtn"));
  const float score = runner().score;
  t.Step(5);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_GT(runner().score, score);
}

// One press of a page button. `shown` need not be a state the buttons can reach: rows with no page
// or with two pages open are tried as well.
struct HelpCase {
  std::vector<bool> shown;  // pages 1, 2, 3 before
  bool right;               // RightHelpBtn, else LeftHelpBtn
  std::vector<bool> after;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << (c.right ? "right" : "left") << " from " << c.shown[0] << c.shown[1] << c.shown[2];
}

class HelpPages : public StageManager, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpPages, ShowExactlyOneAndWrapAround) {
  const HelpCase c = GetParam();
  Boot();
  t.Step();
  ASSERT_TRUE(t.Press("HelpButton"));
  // Pointers to the manager's own fields, so that the pages can be set and checked by index.
  const Ref<Object>* pages[3] = {&gm().HelpImg1, &gm().HelpImg2, &gm().HelpImg3};
  // Overrides whichever page the scene had open, so each row starts from its own state.
  for (int i = 0; i < 3; ++i) (*pages[i])->SetActive(c.shown[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(t.Press(c.right ? "RightHelpBtn" : "LeftHelpBtn"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(*pages[i]), c.after[static_cast<std::size_t>(i)]) << "page " << i + 1;
}

// The first shown page decides: pages 1 and 3 open, then right, gives page 2 alone, as if only
// page 1 had been open. With no page open neither button opens one.
INSTANTIATE_TEST_SUITE_P(Table, HelpPages,
                         ::testing::Values(HelpCase{{1, 0, 0}, true, {0, 1, 0}}, HelpCase{{0, 1, 0}, true, {0, 0, 1}},
                                           HelpCase{{0, 0, 1}, true, {1, 0, 0}}, HelpCase{{1, 0, 0}, false, {0, 0, 1}},
                                           HelpCase{{0, 1, 0}, false, {1, 0, 0}}, HelpCase{{0, 0, 1}, false, {0, 1, 0}},
                                           HelpCase{{0, 0, 0}, true, {0, 0, 0}}, HelpCase{{0, 0, 0}, false, {0, 0, 0}},
                                           HelpCase{{1, 0, 1}, true, {0, 1, 0}}));

TEST_F(StageManager, HelpPagesSurviveClosingAndThreeStepsComeBack) {
  Boot();
  t.Step();
  ASSERT_TRUE(t.Press("HelpButton"));
  ASSERT_TRUE(t.Press("RightHelpBtn"));
  gm().HelpButtonExit();
  ASSERT_TRUE(t.Press("HelpButton"));
  EXPECT_TRUE(Shown(gm().HelpImg2));
  // Three steps right from page 2 go 3, 1, 2, so the wrap from the last page to the first is
  // crossed once.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.Press("RightHelpBtn"));
  EXPECT_TRUE(Shown(gm().HelpImg2));
  EXPECT_FALSE(Shown(gm().HelpImg1));
  EXPECT_FALSE(Shown(gm().HelpImg3));
}

// The menu scene has no stage manager, so nothing there puts the time scale back to 1. The set-up
// of the next play scene does.
TEST_F(StageManager, LeavingForTheMenuKeepsTimeFrozenUntilTheNextPlayScene) {
  for (bool fromGameOver : {false, true}) {
    SCOPED_TRACE(fromGameOver ? "from game over" : "from pause");
    // Boots on the first pass only. The second pass goes on in the play scene that the end of the
    // first pass loaded, so the scenes are not registered twice.
    if (!refs.manager) Boot();
    t.Step();
    if (fromGameOver)
      runner().GameOver();
    else
      ASSERT_TRUE(t.Press("StopPannel"));
    ASSERT_TRUE(t.Press("MainScnen"));
    EXPECT_EQ(t.runtime.activeSceneName(), app::kGameScene);  // the load waits for the frame's end
    t.Step(5);
    EXPECT_EQ(t.runtime.activeSceneName(), app::kMainScene);
    EXPECT_EQ(Time::timeScale, 0.0f);
    t.runtime.LoadScene(app::kGameScene);
    // Two frames: the load happens at the end of the first, and the new stage manager's set-up
    // runs in the second.
    t.Step(2);
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
}

TEST_F(StageManager, CardButtonLogsItsLine) {
  Boot();
  t.Step();
  t.log.Clear();
  ASSERT_TRUE(t.Press("CardButtonClick"));
  EXPECT_EQ(t.log.Texts(), std::vector<std::string>{"버튼 클릭"});
}

// The text after "missing reference" names the static that was empty: `instance` is the runner's,
// `instace` the stage manager's. The two tests without a component rely on that spelling to tell
// which one was missed.
TEST_F(StageManager, WithoutARunnerPauseAndGameOverFailLoggedAndTheSceneGoesOn) {
  StageOptions opt;
  opt.withRunner = false;
  Boot(opt);
  t.Step();
  ASSERT_TRUE(t.Press("StopPannel"));
  EXPECT_TRUE(Shown(gm().StopObj));  // the steps before the runner is needed ran
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(t.log.HasErrorContaining("missing reference instance"));
  // Cleared so that the error from the pause press cannot satisfy the check after EndGame.
  t.log.Clear();
  gm().StopObj->SetActive(false);
  // EndGame is called directly here, not through a button, so Guarded stands in for the runtime's
  // own handling: the failure ends up in the log and the test carries on.
  t.runtime.Guarded(gm(), "EndGame", [&] { gm().EndGame(); });
  EXPECT_TRUE(Shown(gm().gameoverPannel));
  EXPECT_TRUE(t.log.HasErrorContaining("missing reference instance"));
  // EndGame shows the panel first and needs the runner before it writes the score, so the failure
  // leaves the store without the key.
  EXPECT_FALSE(t.prefs.HasKey(app::kScore));
  t.Step(3);
  EXPECT_EQ(t.runtime.activeSceneName(), app::kGameScene);
}

// The tick moves the runner and adds to the score before it asks the stage manager about pause.
// The failure therefore costs only the rest of that tick, and the following frames still run.
TEST_F(StageManager, WithoutAStageManagerTheRunnerStillRunsAndItsGameOverFailsLogged) {
  StageOptions opt;
  opt.withManager = false;
  Boot(opt);
  t.Step(30);
  EXPECT_TRUE(t.log.HasErrorContaining("PlayerCtrl.Update"));
  EXPECT_TRUE(t.log.HasErrorContaining("missing reference instace"));
  EXPECT_GT(runner().score, 0.4f);  // the tick's steps before the pause check ran
  EXPECT_LT(runner().transform().position().x, -1.0f);
  t.runtime.Guarded(runner(), "GameOver", [&] { runner().GameOver(); });
  // The runner sets its own flags before it needs the stage manager, so they hold even though the
  // rest of the game over fails.
  EXPECT_TRUE(runner().isGameover);
  EXPECT_FALSE(runner().LeftBool);
}

}  // namespace
}  // namespace slant::stage
