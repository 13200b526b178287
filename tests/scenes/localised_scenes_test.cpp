// The real menu and play scenes over the shipped tables: in every one of the 30 languages
// each text label shows its cell of that language's column and nothing fails; the language
// panel is played through real taps; every play-scene label sits on the panel its words
// belong to.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppFrame.h"
#include "engine/ads/MobileAds.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "localisation/StageLocal.h"
#include "scenes/Scenes.h"

namespace slant::scenes {
namespace {

using localisation::MainLocal;
using localisation::StageLocal;

constexpr float kBannerBand = 200.0f;

struct Labelled {
  const char* name;
  std::size_t row;
};

const Labelled kMenuLabels[] = {{"GameTitleText", 57},    {"MainSettingsText", 11},    {"ReviewsText", 5},
                                {"HelpsText", 12},        {"TermsofservicesText", 13}, {"privacypolicyText", 14},
                                {"GameEndText", 30},      {"SoundONText", 39},         {"SoundOFFText", 40},
                                {"LanguageNameText", 16}, {"LanguageChoiceText", 15},  {"LanguageyesnoText", 41},
                                {"ScoreText", 46},        {"BestSocreText", 47},       {"GameStartText", 49}};

// Each play-scene label, its row, and the panel (of the stage manager) it is placed on.
struct StageLabel {
  const char* name;
  std::size_t row;
  const char* panel;
};
const StageLabel kStageLabels[] = {{"stagenameText", 1, "StopObj"},
                                   {"scorenameText", 2, "gameoverPannel"},
                                   {"SoundOnText", 3, "StopObj"},
                                   {"SoundOffText", 4, "StopObj"},
                                   {"HelpText", 5, "StopObj"},
                                   {"MenuText", 6, "StopObj"},
                                   {"MenuText1", 6, "gameoverPannel"},
                                   {"StartagainnameText", 7, "StopObj"},
                                   {"continuenameText", 8, "StopObj"},
                                   {"GamegiveupText", 9, "MainMenuObj"},
                                   {"GameExitText", 10, "MainMenuObj"},
                                   {"ClearnameText", 11, "MainRestartObj"},
                                   {"nextstagenameText", 12, "HelpImg3"},
                                   {"FailednameText", 13, "gameoverPannel"},
                                   {"RETRYText", 14, "gameoverPannel"},
                                   {"HelpText1", 15, "HelpImg1"},
                                   {"HelpText2", 16, "HelpImg2"},
                                   {"HelpinText", 5, "HelpObj"},
                                   {"BestScoreText", 35, "gameoverPannel"},
                                   {"MenuHelpText1", 63, "HelpImg1"},
                                   {"MenuHelpText2", 64, "HelpImg2"},
                                   {"MenuHelpText3", 65, "HelpImg3"}};

class LocalisedScenes : public ::testing::Test {
 protected:
  void Boot(const char* scene, std::int32_t stored, SystemLanguage device = SystemLanguage::English) {
    t.reset();  // the old runtime and its log go first
    ads::MobileAds::Reset();
    t = std::make_unique<TestRuntime>();
    t->AddScene(app::kConsentScene, BuildConsentScene);
    t->AddScene(app::kMainScene, BuildMainScene);
    t->AddScene(app::kGameScene, BuildGameScene);
    if (stored) t->prefs.SetInt(app::kLanguageStats, stored);
    t->platform.language = device;
    t->Boot(scene);
    t->Step();
  }
  // The object named `name`, shown or hidden.
  Object* FindAny(std::string_view name) const {
    std::vector<Object*> open(t->runtime.roots().begin(), t->runtime.roots().end());
    while (!open.empty()) {
      Object* o = open.back();
      open.pop_back();
      if (o->name() == name) return o;
      open.insert(open.end(), o->children().begin(), o->children().end());
    }
    return nullptr;
  }
  const std::string& TextOf(const char* name) const {
    Object* o = FindAny(name);
    static const std::string none = "(no such label)";
    if (!o || !o->GetComponent<Text>()) return none;
    return o->GetComponent<Text>()->text;
  }
  std::vector<std::string> Errors() const { return t->log.Texts(LogLevel::Error); }
  const ButtonInfo* Tappable(const std::string& handler) {
    buttons_ = ListButtons(t->runtime);
    for (const auto& b : buttons_)
      if (b.button->handlerName() == handler && b.tappable) return &b;
    return nullptr;
  }
  // Taps the centre of the control bound to `handler` through the real pointer routing.
  void Tap(const std::string& handler) {
    const ButtonInfo* b = Tappable(handler);
    ASSERT_NE(b, nullptr) << handler << " cannot be tapped";
    t->Tap({b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2});
  }

  void TearDown() override {
    t.reset();
    ads::MobileAds::Reset();
  }

  std::unique_ptr<TestRuntime> t;
  std::vector<ButtonInfo> buttons_;
};

TEST_F(LocalisedScenes, TheMenuReadsEachOfTheThirtyLanguages) {
  const LocalisationTable expp = CSVReader::Read("expp");
  for (const LanguageEntry& l : kLanguages) {
    SCOPED_TRACE(std::string(l.name));
    Boot(app::kMainScene, l.index);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    for (const Labelled& m : kMenuLabels) EXPECT_EQ(TextOf(m.name), expp.at(m.row).text(l.columnKey)) << m.name;
    auto& local = *t->runtime.FindObjectOfType<MainLocal>();
    for (int k = 1; k <= kLanguageCount; ++k)
      EXPECT_EQ(local.LanguageButton(k)->GetComponent<Button>()->interactable, k != l.index) << k;
  }
}

TEST_F(LocalisedScenes, ThePlaySceneReadsEachOfTheThirtyLanguagesOnItsPanels) {
  const LocalisationTable table = CSVReader::Read("localgameplay");
  for (const LanguageEntry& l : kLanguages) {
    SCOPED_TRACE(std::string(l.name));
    Boot(app::kGameScene, l.index);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    for (const StageLabel& m : kStageLabels) EXPECT_EQ(TextOf(m.name), table.at(m.row).text(l.columnKey)) << m.name;
  }
  for (const StageLabel& m : kStageLabels) {
    const Object* o = FindAny(m.name);
    ASSERT_NE(o, nullptr) << m.name;
    bool onPanel = false;
    for (const Object* p = o->parent(); p; p = p->parent()) onPanel = onPanel || p->name() == m.panel;
    EXPECT_TRUE(onPanel) << m.name << " is not on " << m.panel;
  }
}

// The row of `table` named `key` in its "key" column.
const TableRow& RowNamed(const LocalisationTable& table, std::string_view key) {
  for (const TableRow& row : table)
    if (row.text("key") == key) return row;
  throw std::out_of_range(std::string(key));
}

// The device language picks the column while nothing is stored (a first start, the consent
// screen included); an unnamed one reads English.
TEST_F(LocalisedScenes, TheDeviceLanguageChoosesBothScenesColumn) {
  const LocalisationTable expp = CSVReader::Read("expp");
  const LocalisationTable play = CSVReader::Read("localgameplay");
  struct Case {
    SystemLanguage device;
    const char* key;
  };
  for (const Case& c : {Case{SystemLanguage::ChineseTraditional, "zh-rtw"}, Case{SystemLanguage::Portuguese, "pt"},
                        Case{SystemLanguage::Unknown, "en"}}) {
    SCOPED_TRACE(c.key);
    Boot(app::kConsentScene, 0, c.device);
    EXPECT_EQ(TextOf("Title"), RowNamed(expp, "consent_title").text(c.key));
    EXPECT_EQ(TextOf("Privacy detail"), RowNamed(expp, "consent_privacy_detail").text(c.key));
    Boot(app::kMainScene, 0, c.device);
    EXPECT_EQ(TextOf("GameStartText"), expp.at(49).text(c.key));
    Boot(app::kGameScene, 0, c.device);
    EXPECT_EQ(TextOf("RETRYText"), play.at(14).text(c.key));
    EXPECT_TRUE(Errors().empty());
  }
}

// Arabic and Hebrew read from the right: each consent card has its box on the right and its
// words right-aligned to the left of it; every other language has the box on the left.
TEST_F(LocalisedScenes, TheConsentCardsReadFromTheRightInArabicAndHebrew) {
  for (const LanguageEntry& l : kLanguages) {
    SCOPED_TRACE(std::string(l.name));
    Boot(app::kConsentScene, l.index);
    const bool rightToLeft = l.columnKey == "ar" || l.columnKey == "he";
    for (const char* card : {"Terms", "Privacy"}) {
      const Object* box = FindAny(std::string(card) + " box");
      const Object* title = FindAny(std::string(card) + " title");
      const Object* detail = FindAny(std::string(card) + " detail");
      ASSERT_TRUE(box && title && detail) << card;
      const Rect b = box->GetComponent<RectTransform>()->CanvasRect();
      for (const Object* words : {title, detail}) {
        const Rect w = words->GetComponent<RectTransform>()->CanvasRect();
        if (rightToLeft)
          EXPECT_LE(w.x + w.w, b.x) << words->name();
        else
          EXPECT_GE(w.x, b.x + b.w) << words->name();
        // The side its lines are drawn on, as the canvas lays the card out.
        EXPECT_EQ(
            LaidOutAlign(words->GetComponent<Text>()->horizontal, words->GetComponent<RectTransform>()->mirrored()),
            rightToLeft ? HorizontalAlign::Right : HorizontalAlign::Left)
            << words->name();
      }
    }
    EXPECT_TRUE(Errors().empty());
  }
}

// The language tile opens the panel; every language but the current one can be tapped;
// a pick asks under the list, another pick replaces it, no keeps the list, the cross closes
// it; nothing sits under the banner.
TEST_F(LocalisedScenes, TheLanguagePanelByTouch) {
  Boot(app::kMainScene, 0, SystemLanguage::Korean);
  auto& local = *t->runtime.FindObjectOfType<MainLocal>();
  EXPECT_EQ(Tappable("KoreanLANGUAGE"), nullptr) << "the panel starts hidden";
  Tap("LANGUAGEPannelOpen");
  ASSERT_TRUE(local.LANGUAGEPannelObj->activeSelf());
  for (const LanguageEntry& l : kLanguages) {
    const ButtonInfo* b = Tappable(std::string(l.handler));
    ASSERT_NE(b, nullptr) << l.handler;
    EXPECT_GE(b->rect.y, kBannerBand) << l.handler;
    EXPECT_EQ(b->button->interactable, l.index != 3) << l.handler;
    // Its caption is the language's own name.
    const Object& button = b->button->gameObject();
    ASSERT_FALSE(button.children().empty());
    EXPECT_EQ(button.children().front()->GetComponent<Text>()->text, l.nativeName);
  }
  EXPECT_NE(Tappable("LANGUAGEPannelExit"), nullptr);
  EXPECT_GE(Tappable("LANGUAGEPannelExit")->rect.y, kBannerBand);

  Tap("KoreanLANGUAGE");  // the current language: nothing happens
  EXPECT_FALSE(local.LANGUAGEPYesorNo->activeSelf());
  EXPECT_FALSE(t->prefs.HasKey(app::kLanguageStats));

  Tap("GREEKLANGUAGE");
  EXPECT_TRUE(local.LANGUAGEPYesorNo->activeSelf());
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), 8);
  EXPECT_NE(Tappable("LanguageOK"), nullptr);
  // The list stays in reach under the confirmation: a second pick replaces the first.
  Tap("DUTCHLANGUAGE");
  EXPECT_TRUE(local.LANGUAGEPYesorNo->activeSelf());
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), 18);
  Tap("LanguageNO");
  EXPECT_FALSE(local.LANGUAGEPYesorNo->activeSelf());
  EXPECT_TRUE(local.LANGUAGEPannelObj->activeSelf());
  Tap("LANGUAGEPannelExit");
  EXPECT_FALSE(local.LANGUAGEPannelObj->activeSelf());
  EXPECT_EQ(t->platform.quitRequests, 0);

  Tap("LANGUAGEPannelOpen");
  Tap("POLISHLANGUAGE");
  Tap("LanguageOK");
  EXPECT_EQ(t->platform.quitRequests, 1);
  EXPECT_EQ(t->DurableStore().GetInt(app::kLanguageStats), 20);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace slant::scenes
