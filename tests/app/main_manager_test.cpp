// The main menu: the scores on the labels, the sound switch (its log lines, writes and
// saves), the help and exit panels, the Android back chain, the three web pages, quit and
// game start. Each test builds a small menu scene with just what the component holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "app/MainManager.h"
#include "app/Settings.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace slant::app {
namespace {

// Drives MainManager through its start, its frames and its button handlers, and reads the outcome
// from labels, active flags, the log, the fake platform and the stores. Build only registers the
// scenes; menu stays null until a load runs the builder, and Start adds the boot and the first
// frame. Stored values must be set before that frame, since the start reads them there. prefs
// shows pending writes too, DurableStore only saved ones. Settings are shared by the whole
// process, so each test saves them first and puts them back at the end.
class MainManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Settings::Current(); }
  void TearDown() override { Settings::SetCurrent(saved_); }

  // Registers the menu scene (and an empty play scene to load) with the switch's scene
  // value; the switch objects start as the scene set them: both shown.
  void Build(std::int32_t sceneSoundCheck = 0) {
    // The builder runs at load, after Build has returned, so the scene value is captured by copy;
    // this is captured to fill menu and must outlive the runtime's loads.
    t.AddScene(kMainScene, [this, sceneSoundCheck](Scene& s) {
      Object& o = s.CreateObject("MainManager");
      auto& m = o.AddComponent<MainManager>();
      m.bestScoreText = Label(s, "BestScoreValueText");
      m.ScoreText = Label(s, "ScoreValueText");
      m.SoundCheck = sceneSoundCheck;
      m.EscapeExitPannel = Hidden(s, "EscapeExitPannel");
      m.InpomationPannel = Hidden(s, "InpomationPannel");
      // Each switch object carries its own button, so hiding the object also takes its button away
      // from Press. The handler names are the strings that Press looks up.
      m.SoundOnObj = ButtonObject(s, "SoundOnObj", m, "SoundOnButton", &MainManager::SoundOnButton);
      m.SoundOffObj = ButtonObject(s, "SoundOffObj", m, "SoundOffButton", &MainManager::SoundOffButton);
      // One string serves as object name and handler name, so a test can press each of these
      // buttons by the name of its method.
      for (const auto& [handler, method] : std::vector<std::pair<const char*, void (MainManager::*)()>>{
               {"GameStart", &MainManager::GameStart},
               {"FacebookWebSite", &MainManager::FacebookWebSite},
               {"Privacybutton", &MainManager::Privacybutton},
               {"Servicebutton", &MainManager::Servicebutton},
               {"HelpButton", &MainManager::HelpButton},
               {"HelpExitButton", &MainManager::HelpExitButton},
               {"ExitButton", &MainManager::ExitButton},
               {"EscapebuttonYes", &MainManager::EscapebuttonYes},
               {"EscapebuttonNo", &MainManager::EscapebuttonNo},
           })
        ButtonObject(s, handler, m, handler, method);
      // The scene owns the component; menu only points to it and is set anew each time this
      // builder runs.
      menu = &m;
    });
    t.AddScene(kGameScene, [](Scene& s) { s.CreateObject("Play"); });
  }
  // The step after Boot runs the first frame, and by its end the labels and the switch show the
  // stored values.
  void Start(std::int32_t sceneSoundCheck = 0) {
    Build(sceneSoundCheck);
    t.Boot(kMainScene);
    t.Step();
  }

  static Text& Label(Scene& s, std::string name) {
    Object& o = s.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    // The starting text differs from every expected score, so a label that the menu fails to write
    // cannot pass as "0".
    return o.AddComponent<Text>("scene text");
  }
  static Object& Hidden(Scene& s, std::string name) {
    Object& o = s.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    o.SetActive(false);
    return o;
  }
  static Object& ButtonObject(Scene& s, std::string name, MainManager& m, std::string handler,
                              void (MainManager::*method)()) {
    Object& o = s.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    o.AddComponent<Button>().Bind(m, std::move(handler), method);
    return o;
  }

  // Walks the roots because the runtime's own Find passes over inactive objects, and these tests
  // must ask about hidden ones. Only roots are searched, so an object placed under a parent would
  // not be found. An unknown name throws, so a misspelling fails the test instead of reading as
  // hidden.
  Object& Find(const char* name) const {
    for (Object* r : t.runtime.roots())
      if (r->name() == name) return *r;
    throw std::runtime_error(std::string("no object ") + name);
  }
  bool Shown(const char* name) const { return Find(name).activeSelf(); }
  std::vector<std::string> SoundLines() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the text, so this keeps lines that
    // begin with the prefix and drops the rest.
    for (const auto& text : t.log.Texts())
      if (text.rfind("Sound : ", 0) == 0) out.push_back(text);
    return out;
  }

  TestRuntime t;
  MainManager* menu = nullptr;

 private:
  Settings saved_;
};

TEST_F(MainManagerTest, FirstStartShowsZerosAndTheSwitchOffWithoutStoringIt) {
  Start();
  EXPECT_EQ(menu->bestScoreText->text, "0");
  EXPECT_EQ(menu->ScoreText->text, "0");
  // The object shown is the one that offers the change: with sound off (0) SoundOnObj is visible
  // and SoundOffObj is hidden.
  EXPECT_TRUE(Shown("SoundOnObj"));
  EXPECT_FALSE(Shown("SoundOffObj"));
  EXPECT_EQ(SoundLines(), std::vector<std::string>{"Sound : 0"});
  // The key must be absent from both stores: no pending write and no saved one.
  EXPECT_FALSE(t.prefs.HasKey(kSoundCheck));
  EXPECT_FALSE(t.DurableStore().HasKey(kSoundCheck));
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(MainManagerTest, TheScreenSetUpRunsWhenTheMenuIsCreated) {
  // Build and Boot are used in place of Start, since Start would also run a frame and hide whether
  // creation alone does the set-up.
  Build();
  t.Boot(kMainScene);  // creation only: no frame has run yet
  EXPECT_EQ(t.platform.neverSleepRequests, 1);
  ASSERT_EQ(t.platform.resolutionRequests.size(), 1u);
  EXPECT_EQ(t.platform.resolutionRequests[0].width, 1080);
  EXPECT_EQ(t.platform.resolutionRequests[0].height, 1920);
  EXPECT_TRUE(t.platform.resolutionRequests[0].fullscreen);
}

// A pair of stored scores and the exact label texts they must give.
struct ScoreCase {
  std::int32_t best, last;
  const char* bestText;
  const char* lastText;
};

class MenuScores : public MainManagerTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(MenuScores, ShowPlainDecimalDigits) {
  t.prefs.SetInt(kBestScore, GetParam().best);
  t.prefs.SetInt(kScore, GetParam().last);
  Start();
  EXPECT_EQ(menu->bestScoreText->text, GetParam().bestText);
  EXPECT_EQ(menu->ScoreText->text, GetParam().lastText);
}

// 1234 and 1000 would reveal a thousands separator, 7 with -3 shows that a last score may be
// negative, and the two ends of the 32-bit range check that no digit or sign is lost.
INSTANTIATE_TEST_SUITE_P(Stored, MenuScores,
                         ::testing::Values(ScoreCase{57, 12, "57", "12"}, ScoreCase{1234, 1000, "1234", "1000"},
                                           ScoreCase{0, 0, "0", "0"}, ScoreCase{7, -3, "7", "-3"},
                                           ScoreCase{std::numeric_limits<std::int32_t>::max(),
                                                     std::numeric_limits<std::int32_t>::min(), "2147483647",
                                                     "-2147483648"}));

TEST_F(MainManagerTest, TheRunSummaryDescribesWhatTheMenuShows) {
  Build();
  // The play scene has no MainManager, which is the case where the summary is empty.
  t.Boot(kGameScene);
  EXPECT_EQ(DescribeMenu(t.runtime), "");
  t.prefs.SetInt(kBestScore, 57);
  t.prefs.SetInt(kScore, 12);
  t.runtime.LoadScene(kMainScene);
  // A load takes effect at the end of a frame, so the first step switches the scene and the second
  // runs the menu's first frame.
  t.Step(2);
  EXPECT_EQ(DescribeMenu(t.runtime), "last score 12, best 57, sound off");
  ASSERT_TRUE(t.Press("SoundOnButton"));
  // No step lies between the press and this check, so the summary follows the handler's change at
  // once.
  EXPECT_EQ(DescribeMenu(t.runtime), "last score 12, best 57, sound on");
}

TEST_F(MainManagerTest, TheStartMakesTheLastGamesResultDurable) {
  // A game over writes the scores without saving; reaching the menu saves them.
  t.prefs.SetInt(kScore, 21);
  t.prefs.SetInt(kBestScore, 40);
  // Proves that the scores are still unsaved here, so finding them in the durable store later must
  // be the work of the start.
  ASSERT_FALSE(t.DurableStore().HasKey(kScore));
  Start();
  EXPECT_EQ(t.DurableStore().GetInt(kScore), 21);
  EXPECT_EQ(t.DurableStore().GetInt(kBestScore), 40);
}

// One start of the switch: stored is what prefs hold, with nullopt for no key at all, and
// sceneValue is what the scene gave the field. The remaining members are the expected result.
struct SwitchCase {
  std::optional<std::int32_t> stored;
  std::int32_t sceneValue;
  bool onShown, offShown;  // SoundOnObj, SoundOffObj after the start
  std::vector<std::string> lines;
  std::int32_t field;
};

class SoundSwitchStart : public MainManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchStart, RestoresTheSwitch) {
  const SwitchCase& c = GetParam();
  // The key is written only when the case has a value, because a stored 0 and a missing key lead
  // to different results.
  if (c.stored) t.prefs.SetInt(kSoundCheck, *c.stored);
  Start(c.sceneValue);
  EXPECT_EQ(Shown("SoundOnObj"), c.onShown);
  EXPECT_EQ(Shown("SoundOffObj"), c.offShown);
  EXPECT_EQ(SoundLines(), c.lines);
  EXPECT_EQ(menu->SoundCheck, c.field);
  EXPECT_EQ(t.prefs.HasKey(kSoundCheck), c.stored.has_value()) << "the start never writes the switch";
}

// In the second row a stored 0 meets a scene value of 1: the field becomes 0, "Sound : 0" is
// logged and only SoundOnObj stays shown. In the row with 7 the field still takes the stored 7,
// although neither object changes.
INSTANTIATE_TEST_SUITE_P(Cases, SoundSwitchStart,
                         ::testing::Values(
                             // Nothing stored: the scene's value decides.
                             SwitchCase{std::nullopt, 1, false, true, {"Sound : 1"}, 1},
                             // The stored value wins over the scene's.
                             SwitchCase{0, 1, true, false, {"Sound : 0"}, 0},
                             SwitchCase{1, 0, false, true, {"Sound : 1"}, 1},
                             // Any other value leaves both objects as the scene made them and logs nothing.
                             SwitchCase{7, 1, true, true, {}, 7}, SwitchCase{-1, 0, true, true, {}, -1}));

TEST_F(MainManagerTest, EachSoundOnPressWritesLogsAndSaves) {
  Start();
  ASSERT_TRUE(t.Press("SoundOnButton"));
  EXPECT_EQ(menu->SoundCheck, 1);
  // The fallback -9 is neither switch value, so a missing key cannot be mistaken for a saved 0 or
  // 1.
  EXPECT_EQ(t.DurableStore().GetInt(kSoundCheck, -9), 1);
  EXPECT_FALSE(Shown("SoundOnObj"));
  EXPECT_TRUE(Shown("SoundOffObj"));

  // The second press saves again: a write pending since becomes durable with it. The
  // switch's own button is hidden now, so the press goes to the handler directly.
  t.prefs.SetInt(kScore, 33);
  menu->SoundOnButton();
  EXPECT_EQ(t.DurableStore().GetInt(kScore), 33);
  EXPECT_FALSE(Shown("SoundOnObj"));
  EXPECT_TRUE(Shown("SoundOffObj"));
  // The start logs 0 and each press logs 1, so pressing while already on is not skipped.
  EXPECT_EQ(SoundLines(), (std::vector<std::string>{"Sound : 0", "Sound : 1", "Sound : 1"}));
}

TEST_F(MainManagerTest, SoundOffWritesZeroDurablyAndFlipsTheObjects) {
  t.prefs.SetInt(kSoundCheck, 1);
  // The 1 is saved before the start, so the durable 0 checked below needs both a new write and a
  // save.
  t.prefs.Save();
  Start(1);
  ASSERT_TRUE(t.Press("SoundOffButton"));
  EXPECT_EQ(menu->SoundCheck, 0);
  EXPECT_EQ(t.DurableStore().GetInt(kSoundCheck, -9), 0);
  EXPECT_TRUE(Shown("SoundOnObj"));
  EXPECT_FALSE(Shown("SoundOffObj"));
  EXPECT_EQ(SoundLines(), (std::vector<std::string>{"Sound : 1", "Sound : 0"}));
}

TEST_F(MainManagerTest, OnAndroidEachBackReleaseTogglesTheExitPanel) {
  t.platform.android = true;
  Start();
  t.ReleaseBack();
  EXPECT_TRUE(Shown("EscapeExitPannel"));
  // Five idle frames would flip the panel five times and leave it hidden if the toggle followed
  // anything but the release.
  t.Step(5);  // nothing happens between releases
  EXPECT_TRUE(Shown("EscapeExitPannel"));
  t.ReleaseBack();
  EXPECT_FALSE(Shown("EscapeExitPannel"));
  EXPECT_EQ(t.platform.quitRequests, 0) << "the back key alone never quits";
}

TEST_F(MainManagerTest, OffAndroidTheBackKeyDoesNothing) {
  Start();
  // The number of releases is odd on purpose: a working toggle would end shown after three,
  // whereas after two it would be hidden again and look unused.
  t.ReleaseBack();
  t.ReleaseBack();
  t.ReleaseBack();
  EXPECT_FALSE(Shown("EscapeExitPannel"));
  EXPECT_FALSE(Shown("InpomationPannel"));
  EXPECT_EQ(t.platform.quitRequests, 0);
}

TEST_F(MainManagerTest, TheHelpPanelStaysWhenTheBackKeyShowsTheExitPanel) {
  t.platform.android = true;
  Start();
  ASSERT_TRUE(t.Press("HelpButton"));
  EXPECT_TRUE(Shown("InpomationPannel"));
  // The back key acts on the exit panel alone; it does not close the help panel first, and closing
  // help below leaves the exit panel open.
  t.ReleaseBack();
  EXPECT_TRUE(Shown("InpomationPannel"));
  EXPECT_TRUE(Shown("EscapeExitPannel"));
  ASSERT_TRUE(t.Press("HelpExitButton"));
  EXPECT_FALSE(Shown("InpomationPannel"));
  EXPECT_TRUE(Shown("EscapeExitPannel"));
}

TEST_F(MainManagerTest, TheExitButtonsSetThePanelRatherThanToggleIt) {
  Start();
  ASSERT_TRUE(t.Press("EscapebuttonNo"));  // hidden stays hidden
  EXPECT_FALSE(Shown("EscapeExitPannel"));
  ASSERT_TRUE(t.Press("ExitButton"));
  // A toggle would hide the panel on this second press.
  ASSERT_TRUE(t.Press("ExitButton"));  // visible stays visible
  EXPECT_TRUE(Shown("EscapeExitPannel"));
  EXPECT_EQ(t.platform.quitRequests, 0);
  ASSERT_TRUE(t.Press("EscapebuttonNo"));
  EXPECT_FALSE(Shown("EscapeExitPannel"));
}

TEST_F(MainManagerTest, YesQuitsTheApp) {
  Start();
  ASSERT_TRUE(t.Press("ExitButton"));
  ASSERT_TRUE(t.Press("EscapebuttonYes"));
  EXPECT_EQ(t.platform.quitRequests, 1);
}

TEST_F(MainManagerTest, GameStartLoadsThePlaySceneAfterTheClick) {
  Start();
  ASSERT_TRUE(t.Press("GameStart"));
  EXPECT_EQ(t.runtime.activeSceneName(), kMainScene);  // deferred to the end of the frame
  t.Step();
  EXPECT_EQ(t.runtime.activeSceneName(), kGameScene);
}

// page is a pointer to a member of Settings, so each case names the field its handler must open
// and the test can read it from the settings it installed.
struct PageCase {
  const char* handler;
  std::string Settings::*page;
  std::vector<std::string> lines;
};

class WebPages : public MainManagerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WebPages, OpenTheirConfiguredAddress) {
  // The three addresses differ, so a handler that opened another page's address would fail.
  Settings s;
  s.privacyPolicyUrl = "https://pages.example.org/privacy";
  s.termsOfServiceUrl = "https://pages.example.org/terms";
  s.socialMediaUrl = "http://social.example.org/slant";
  s.adUnitId = "unit";
  Settings::SetCurrent(s);
  Start();
  // Drops the lines of the start, so the comparison below sees only what the press logs.
  t.log.Clear();
  ASSERT_TRUE(t.Press(GetParam().handler));
  // The member access binds before the .* operator, so this reads the field that page selects in
  // s. The whole list is compared, so a second opening would fail too.
  EXPECT_EQ(t.platform.openedURLs, std::vector<std::string>{s.*GetParam().page});
  EXPECT_EQ(t.log.Texts(), GetParam().lines);
}

// The third handler opens its page without a log line, hence its empty list.
INSTANTIATE_TEST_SUITE_P(Menu, WebPages,
                         ::testing::Values(PageCase{"Privacybutton", &Settings::privacyPolicyUrl, {"개인정보취급방침"}},
                                           PageCase{"Servicebutton", &Settings::termsOfServiceUrl, {"약관"}},
                                           PageCase{"FacebookWebSite", &Settings::socialMediaUrl, {}}));

class RefusedAddresses : public MainManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedAddresses, AreNotOpenedAndAreLogged) {
  Settings s = Settings::BuiltIn();
  s.privacyPolicyUrl = GetParam();
  s.termsOfServiceUrl = GetParam();
  s.socialMediaUrl = GetParam();
  Settings::SetCurrent(s);
  Start();
  // All three handlers share the same bad address, and each must log its own refusal, which gives
  // the three errors counted below.
  for (const char* handler : {"Privacybutton", "Servicebutton", "FacebookWebSite"}) ASSERT_TRUE(t.Press(handler));
  EXPECT_TRUE(t.platform.openedURLs.empty());
  EXPECT_EQ(t.log.Texts(LogLevel::Error).size(), 3u);
  EXPECT_TRUE(t.log.HasErrorContaining("refused"));
  // The menu goes on: the log lines of the two pages were still written.
  EXPECT_EQ(t.log.Count("개인정보취급방침"), 1);
  EXPECT_EQ(t.log.Count("약관"), 1);
}

// Four values use a scheme other than http and https, one is an https address with a space in it,
// and the last is empty; WebPages above covers the http and https addresses that do open.
INSTANTIATE_TEST_SUITE_P(BadSettings, RefusedAddresses,
                         ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "intent://scan/#Intent;end",
                                           "https://example.org/a page", "ftp://example.org/", ""));

TEST_F(MainManagerTest, AMissingSwitchObjectEndsTheStartAfterTheScores) {
  // Build would assign every reference, so this scene is made by hand with the labels alone.
  t.AddScene(kMainScene, [this](Scene& s) {
    auto& m = s.CreateObject("MainManager").AddComponent<MainManager>();
    m.bestScoreText = Label(s, "BestScoreValueText");
    m.ScoreText = Label(s, "ScoreValueText");
    menu = &m;  // the panels and the switch objects are left unassigned
  });
  t.prefs.SetInt(kBestScore, 9);
  t.Boot(kMainScene);
  t.Step();
  EXPECT_EQ(menu->bestScoreText->text, "9");
  // No last score was stored, so the label shows 0; both labels are written before the start
  // reaches the missing object.
  EXPECT_EQ(menu->ScoreText->text, "0");
  EXPECT_TRUE(t.log.HasErrorContaining("SoundOnObj"));
  EXPECT_FALSE(t.DurableStore().HasKey(kBestScore)) << "the start ended before its save";
  t.Step(3);  // the frames go on without further failures
  // One error after four frames means that the failed start is not tried again.
  EXPECT_EQ(t.log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace slant::app
