// The real menu scene: every reference of the menu is assigned, every control can be
// reached by a tap where it is shown, nothing the player can press lies under the banner
// band at the top, and the banner holder is the one thing that outlives the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdmobTop.h"
#include "app/AppFrame.h"
#include "app/MainManager.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "scenes/Scenes.h"

namespace slant::app {
namespace {

constexpr float kBannerBand = 200.0f;

class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads::MobileAds::Reset();
    t.AddScene(kMainScene, scenes::BuildMainScene);
    t.AddScene(kGameScene, [](Scene& s) { s.CreateObject("Play"); });
    t.Boot(kMainScene);
    t.Step();
    menu = t.runtime.FindObjectOfType<MainManager>();
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override { ads::MobileAds::Reset(); }

  // The button bound to `handler`, if one is shown and a tap on its centre reaches it.
  const ButtonInfo* Tappable(const std::string& handler) {
    ListButtons(t.runtime, buttons_);
    for (const auto& b : buttons_)
      if (b.button->handlerName() == handler && b.tappable) return &b;
    return nullptr;
  }
  // Taps the centre of the control bound to `handler` through the real pointer routing.
  void Tap(const std::string& handler) {
    const ButtonInfo* b = Tappable(handler);
    ASSERT_NE(b, nullptr) << handler << " cannot be tapped";
    t.Tap({b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2});
  }
  void ExpectNothingPressableUnderTheBanner() {
    ListButtons(t.runtime, buttons_);
    for (const auto& b : buttons_)
      EXPECT_GE(b.rect.y, kBannerBand) << b.button->handlerName() << " reaches into the banner band";
  }

  TestRuntime t;
  MainManager* menu = nullptr;

 private:
  std::vector<ButtonInfo> buttons_;
};

TEST_F(MainSceneTest, StartsCleanlyWithSoundOnAndZeroScores) {
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty()) << t.log.Texts(LogLevel::Error).front();
  EXPECT_EQ(menu->SoundCheck, 1);
  EXPECT_EQ(menu->ScoreText->text, "0");
  EXPECT_EQ(menu->bestScoreText->text, "0");
  EXPECT_TRUE(menu->SoundOffObj->activeSelf());
  EXPECT_FALSE(menu->SoundOnObj->activeSelf());
  EXPECT_FALSE(menu->InpomationPannel->activeSelf());
  EXPECT_FALSE(menu->EscapeExitPannel->activeSelf());
  EXPECT_EQ(t.log.Count("Sound : 1"), 1);
}

TEST_F(MainSceneTest, EveryMenuControlCanBeTappedAndNoneSitsUnderTheBanner) {
  for (const char* handler :
       {"GameStart", "SoundOffButton", "HelpButton", "Privacybutton", "Servicebutton", "FacebookWebSite", "ExitButton"})
    EXPECT_NE(Tappable(handler), nullptr) << handler;
  ExpectNothingPressableUnderTheBanner();
}

TEST_F(MainSceneTest, TheSoundSwitchFlipsBothWaysByTaps) {
  Tap("SoundOffButton");
  EXPECT_EQ(t.DurableStore().GetInt(kSoundCheck, -1), 0);
  EXPECT_NE(Tappable("SoundOnButton"), nullptr);
  EXPECT_EQ(Tappable("SoundOffButton"), nullptr);
  Tap("SoundOnButton");
  EXPECT_EQ(t.DurableStore().GetInt(kSoundCheck, -1), 1);
  EXPECT_NE(Tappable("SoundOffButton"), nullptr);
}

TEST_F(MainSceneTest, ThePanelsCoverTheMenuAndTheirButtonsWork) {
  Tap("HelpButton");
  EXPECT_TRUE(menu->InpomationPannel->activeSelf());
  EXPECT_EQ(Tappable("GameStart"), nullptr) << "the help panel covers the menu";
  ExpectNothingPressableUnderTheBanner();
  Tap("HelpExitButton");
  EXPECT_FALSE(menu->InpomationPannel->activeSelf());

  Tap("ExitButton");
  EXPECT_EQ(Tappable("GameStart"), nullptr) << "the exit confirmation covers the menu";
  ExpectNothingPressableUnderTheBanner();
  Tap("EscapebuttonNo");
  EXPECT_FALSE(menu->EscapeExitPannel->activeSelf());
  Tap("ExitButton");
  Tap("EscapebuttonYes");
  EXPECT_EQ(t.platform.quitRequests, 1);
}

TEST_F(MainSceneTest, OnAndroidTheExitConfirmationOpensOverTheHelpPanel) {
  t.platform.android = true;
  Tap("HelpButton");
  t.ReleaseBack();
  EXPECT_TRUE(menu->InpomationPannel->activeSelf());
  EXPECT_NE(Tappable("EscapebuttonYes"), nullptr);
  EXPECT_NE(Tappable("EscapebuttonNo"), nullptr);
  EXPECT_EQ(Tappable("HelpExitButton"), nullptr);
}

TEST_F(MainSceneTest, OnlyTheBannerHolderOutlivesTheMenu) {
  AdmobTop* holder = AdmobTop::Instance.get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject().parent(), nullptr) << "the holder must be a root of its own";
  Tap("GameStart");
  t.Step();
  EXPECT_EQ(t.runtime.activeSceneName(), kGameScene);
  ASSERT_EQ(t.runtime.roots().size(), 2u);  // the holder and the play scene's object
  EXPECT_EQ(AdmobTop::Instance.get(), holder);
}

}  // namespace
}  // namespace slant::app
