// The consent screen's links to the two documents it asks the player to accept: each one
// is a control of its own on the real screen, opens the address the settings give through
// the checked opener, and leaves the tick boxes as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "app/Settings.h"
#include "app/privateScr.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "scenes/Scenes.h"

namespace slant::app {
namespace {

class ConsentLinksTest : public ::testing::Test {
 protected:
  void Boot(Settings settings) {
    Settings::SetCurrent(std::move(settings));
    t.AddScene("AgreeScene", scenes::BuildConsentScene);
    t.AddScene(kMainScene, [](Scene& s) { s.CreateObject("Menu"); });
    t.Boot("AgreeScene");
    t.Step();
  }
  void TearDown() override { Settings::SetCurrent(Settings::BuiltIn()); }

  // Taps the centre of the control bound to `handler`, as a player would.
  void TapControl(const std::string& handler) {
    for (const ButtonInfo& b : ListButtons(t.runtime))
      if (b.button->handlerName() == handler) {
        ASSERT_TRUE(b.tappable) << handler << " is covered";
        t.Tap({b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2});
        return;
      }
    FAIL() << "no control bound to " << handler;
  }

  TestRuntime t;
};

TEST_F(ConsentLinksTest, EachLinkOpensItsDocumentAndTicksNothing) {
  Settings s = Settings::BuiltIn();
  s.termsOfServiceUrl = "https://docs.example.org/terms";
  s.privacyPolicyUrl = "https://docs.example.org/privacy";
  Boot(s);
  TapControl("TermsOfServiceLink");
  TapControl("PrivacyPolicyLink");
  EXPECT_EQ(t.platform.openedURLs, (std::vector<std::string>{s.termsOfServiceUrl, s.privacyPolicyUrl}));
  auto* gate = t.runtime.FindObjectOfType<privateScr>();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->agree1->activeSelf());
  EXPECT_FALSE(gate->agree2->activeSelf());
  EXPECT_EQ(t.runtime.activeSceneName(), "AgreeScene");
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(ConsentLinksTest, ARefusedAddressIsLoggedAndNotOpened) {
  Settings s = Settings::BuiltIn();
  s.termsOfServiceUrl = "file:///etc/passwd";
  s.privacyPolicyUrl = "javascript:alert(1)";
  Boot(s);
  TapControl("TermsOfServiceLink");
  TapControl("PrivacyPolicyLink");
  EXPECT_TRUE(t.platform.openedURLs.empty());
  EXPECT_EQ(t.log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_TRUE(t.log.HasErrorContaining("refused"));
}

}  // namespace
}  // namespace slant::app
