// The consent gate: the stored-consent check at start, the tick boxes, and the hand-over to
// the main menu once both are ticked.
#include <gtest/gtest.h>

#include "app/AppFrame.h"
#include "app/privateScr.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "scenes/Scenes.h"

namespace slant::app {
namespace {

// Builds a small consent scene around privateScr and follows it from stored value to scene change.
// A box counts as ticked when its mark object is active: the two buttons call the handlers that
// flip the marks, and a following frame acts on their state. Gate sets how the scene begins, so it
// must be chosen before Boot runs the builder. Results are read from the log, the active scene,
// prefs for pending writes and DurableStore for saved ones.
struct Gate {
  bool tick1 = false, tick2 = false;
  bool assignAgree1 = true;
};

// The builder runs when the scene loads, after this function has returned, so it holds its own
// copy of g.
void AddConsentScenes(TestRuntime& t, Gate g) {
  t.AddScene("Consent", [g](Scene& s) {
    auto& gate = s.CreateObject("gate").AddComponent<privateScr>();
    Object& a1 = s.CreateObject("agree1");
    Object& a2 = s.CreateObject("agree2");
    a1.SetActive(g.tick1);
    a2.SetActive(g.tick2);
    // The object agree1 exists either way; with false only the component's reference to it stays
    // unset.
    if (g.assignAgree1) gate.agree1 = a1;
    gate.agree2 = a2;
    s.CreateObject("box1").AddComponent<Button>().Bind(gate, "agreeBtn1", &privateScr::agreeBtn1);
    s.CreateObject("box2").AddComponent<Button>().Bind(gate, "agreeBtn2", &privateScr::agreeBtn2);
  });
  t.AddScene(kMainScene, [](Scene& s) { s.CreateObject("menu"); });
}

TEST(Consent, EmptyStoreLogsOnlyForKoreanAndWaits) {
  for (SystemLanguage lang : {SystemLanguage::Korean, SystemLanguage::English, SystemLanguage::Unknown}) {
    // A fresh runtime for each language keeps log lines and stored keys from one pass out of the
    // next.
    TestRuntime t;
    t.platform.language = lang;
    AddConsentScenes(t, {});
    t.Boot("Consent");
    // Thirty frames with one expected line show that the stored consent is checked once, not every
    // frame.
    t.Step(30);
    EXPECT_EQ(t.log.Texts(), lang == SystemLanguage::Korean ? std::vector<std::string>{"동의하지 않았습니다"}
                                                            : std::vector<std::string>{})
        << SystemLanguageName(lang);
    EXPECT_EQ(t.runtime.activeSceneName(), "Consent");
    EXPECT_FALSE(t.prefs.HasKey(kAgreeSceneCheck));
    // The screen set-up ran anyway: never sleep, then 1080 x 1920 full screen.
    EXPECT_EQ(t.platform.neverSleepRequests, 1);
    ASSERT_EQ(t.platform.resolutionRequests.size(), 1u);
    EXPECT_EQ(t.platform.resolutionRequests[0].width, 1080);
    EXPECT_EQ(t.platform.resolutionRequests[0].height, 1920);
    EXPECT_TRUE(t.platform.resolutionRequests[0].fullscreen);
  }
}

TEST(Consent, AnyStoredNonZeroConsentPassesStraightOnAfterTheScreenSetUp) {
  // 5 and -1 show that the check is for non-zero rather than for 1, and that 5 is still 5
  // afterwards.
  for (int stored : {1, 5, -1}) {
    TestRuntime t;
    t.platform.language = SystemLanguage::Korean;
    t.prefs.SetInt(kAgreeSceneCheck, stored);
    AddConsentScenes(t, {});
    t.Boot("Consent");
    t.Step();
    EXPECT_EQ(t.log.Texts(), std::vector<std::string>{"동의를 했습니다."}) << stored;
    EXPECT_EQ(t.runtime.activeSceneName(), kMainScene) << stored;
    EXPECT_EQ(t.platform.neverSleepRequests, 1) << "the set-up runs after the load request";
    EXPECT_EQ(t.platform.resolutionRequests.size(), 1u);
    EXPECT_EQ(t.prefs.GetInt(kAgreeSceneCheck), stored) << "the gate never rewrites a stored consent";
  }
}

TEST(Consent, OneBoxStoresNothingAndTogglesBack) {
  TestRuntime t;
  AddConsentScenes(t, {});
  t.Boot("Consent");
  t.Step();
  ASSERT_TRUE(t.Press("agreeBtn1"));
  t.Step(5);
  // Find passes over inactive objects, so a result here means that the mark is shown.
  EXPECT_TRUE(t.runtime.Find("agree1"));
  EXPECT_FALSE(t.prefs.HasKey(kAgreeSceneCheck));
  ASSERT_TRUE(t.Press("agreeBtn1"));
  t.Step();
  EXPECT_EQ(t.runtime.Find("agree1"), nullptr) << "ticking again hides the mark";
  EXPECT_EQ(t.runtime.activeSceneName(), "Consent");
}

TEST(Consent, BothBoxesStoreConsentDurablyAndOpenTheMenu) {
  TestRuntime t;
  AddConsentScenes(t, {});
  t.Boot("Consent");
  t.Step();
  // The second box goes first here; the real-screen test below ticks them in the other order.
  ASSERT_TRUE(t.Press("agreeBtn2"));
  t.Step();
  EXPECT_TRUE(t.log.Texts().empty());
  ASSERT_TRUE(t.Press("agreeBtn1"));
  t.Step();
  EXPECT_EQ(t.log.Texts(), (std::vector<std::string>{"동의완료 다음 씬 넘어가기", "동의가 저장되었습니다"}));
  // DurableStore holds saved values only, so a 1 here needs the save as well as the write.
  EXPECT_EQ(t.DurableStore().GetInt(kAgreeSceneCheck), 1);
  EXPECT_EQ(t.runtime.activeSceneName(), kMainScene);
}

TEST(Consent, BothMarksShownAtStartCompleteInTheFirstFrame) {
  TestRuntime t;
  AddConsentScenes(t, {true, true});
  t.Boot("Consent");
  // No button is pressed: the state of the marks alone completes the gate.
  t.Step();
  EXPECT_EQ(t.DurableStore().GetInt(kAgreeSceneCheck), 1);
  EXPECT_EQ(t.runtime.activeSceneName(), kMainScene);
}

TEST(Consent, AMissingTickMarkIsLoggedByNameAndTheScreenGoesOn) {
  TestRuntime t;
  // Mark 2 is shown and agree1 is unassigned, so Update fails on the missing reference.
  AddConsentScenes(t, {false, true, false});
  t.Boot("Consent");
  t.Step(3);
  EXPECT_TRUE(t.log.HasErrorContaining("privateScr.Update"));
  EXPECT_TRUE(t.log.HasErrorContaining("agree1"));
  EXPECT_EQ(t.runtime.activeSceneName(), "Consent");
  EXPECT_FALSE(t.prefs.HasKey(kAgreeSceneCheck));
}

TEST(Consent, TheRealConsentScreenCompletesWithItsTwoBoxes) {
  TestRuntime t;
  t.AddScene(kConsentScene, scenes::BuildConsentScene);
  t.AddScene(kMainScene, [](Scene& s) { s.CreateObject("menu"); });
  t.Boot(kConsentScene);
  t.Step();
  ASSERT_TRUE(t.Press("agreeBtn1"));
  t.Step();
  ASSERT_TRUE(t.Press("agreeBtn2"));
  t.Step();
  EXPECT_EQ(t.runtime.activeSceneName(), kMainScene);
  EXPECT_EQ(t.DurableStore().GetInt(kAgreeSceneCheck), 1);
}

}  // namespace
}  // namespace slant::app
