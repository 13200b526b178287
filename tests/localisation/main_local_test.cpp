// The menu texts and the language picker: which column the start reads, which language
// button it disables, what every failure leaves in place, and what the language buttons,
// yes and no store.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "tests/localisation/LocalFixture.h"

namespace slant::localisation {
namespace {

using testing::Cell;
using testing::FixtureResources;
using testing::FixtureTable;

// The menu's 15 texts as the start sets them: label name and row.
struct Expected {
  const char* label;
  int row;
};
constexpr Expected kMenuRows[] = {{"GameTitleText", 57},    {"MainSettingsText", 11},    {"ReviewsText", 5},
                                  {"HelpsText", 12},        {"TermsofservicesText", 13}, {"privacypolicyText", 14},
                                  {"GameEndText", 30},      {"SoundONText", 39},         {"SoundOFFText", 40},
                                  {"LanguageNameText", 16}, {"LanguageChoiceText", 15},  {"LanguageyesnoText", 41},
                                  {"ScoreText", 46},        {"BestSocreText", 47},       {"GameStartText", 49}};

std::string SceneText(const char* label) { return std::string("scene ") + label; }

Object& UiObject(Scene& s, Object* parent, std::string name) {
  Object& o = s.CreateObject(std::move(name), parent);
  o.AddComponent<RectTransform>().sizeDelta = {100, 100};
  return o;
}

// A menu with only what the texts and the picker need: the 15 labels (with scene texts), the
// language panel holding the 30 language buttons, and the confirmation with yes and no.
void BuildMenu(Scene& s) {
  auto& local = s.CreateObject("MainLocal").AddComponent<MainLocal>();
  Object& canvas = UiObject(s, nullptr, "Canvas");
  Ref<Text>* labels[] = {&local.GameTitleText,    &local.MainSettingsText,    &local.ReviewsText,
                         &local.HelpsText,        &local.TermsofservicesText, &local.privacypolicyText,
                         &local.GameEndText,      &local.SoundONText,         &local.SoundOFFText,
                         &local.LanguageNameText, &local.LanguageChoiceText,  &local.LanguageyesnoText,
                         &local.ScoreText,        &local.BestSocreText,       &local.GameStartText};
  for (std::size_t i = 0; i < std::size(labels); ++i)
    *labels[i] = UiObject(s, &canvas, kMenuRows[i].label).AddComponent<Text>(SceneText(kMenuRows[i].label));

  Object& panel = UiObject(s, &canvas, "LANGUAGEPannelObj");
  for (const LanguageEntry& l : kLanguages) {
    Object& b = UiObject(s, &panel, "Laguagebuttn" + std::to_string(l.index));
    b.AddComponent<Button>().Bind(local, std::string(l.handler),
                                  MainLocal::kLanguageHandlers[static_cast<std::size_t>(l.index - 1)]);
    local.LanguageButton(l.index) = b;
  }
  panel.SetActive(false);
  local.LANGUAGEPannelObj = panel;

  Object& confirm = UiObject(s, &canvas, "LANGUAGEPYesorNo");
  UiObject(s, &confirm, "Yes").AddComponent<Button>().Bind(local, "LanguageOK", &MainLocal::LanguageOK);
  UiObject(s, &confirm, "No").AddComponent<Button>().Bind(local, "LanguageNO", &MainLocal::LanguageNO);
  confirm.SetActive(false);
  local.LANGUAGEPYesorNo = confirm;
}

class MainLocalTest : public ::testing::Test {
 protected:
  // Writes the menu table, stores `stored` under "LanguageStats" (none when empty), sets the
  // device language and starts the menu.
  void Start(std::optional<std::int32_t> stored, SystemLanguage device,
             const std::optional<FixtureTable>& table = FixtureTable(58)) {
    if (table) resources.Write("expp", *table);
    if (stored) t->prefs.SetInt(app::kLanguageStats, *stored);
    t->platform.language = device;
    t->AddScene("MainScene", BuildMenu);
    t->Boot("MainScene");
    t->Step();
    local = t->runtime.FindObjectOfType<MainLocal>();
    ASSERT_NE(local, nullptr);
  }

  // Every label shows its row's cell of column `key`, and its text field holds the same.
  void ExpectColumn(std::string_view key) {
    for (const Expected& e : kMenuRows) {
      const Text* label = t->runtime.Find(e.label)->GetComponent<Text>();
      EXPECT_EQ(label->text, Cell(key, e.row)) << e.label;
    }
    EXPECT_EQ(local->GameTitle, Cell(key, 57));
    EXPECT_EQ(local->GameStart, Cell(key, 49));
    EXPECT_EQ(local->LanguageName, Cell(key, 16));
  }
  // The first `set` labels show column `key`; the others keep the scene's texts, and their
  // text fields stay empty.
  void ExpectLabelsSetUpTo(std::size_t set, std::string_view key) {
    for (std::size_t i = 0; i < std::size(kMenuRows); ++i) {
      const Text* label = t->runtime.Find(kMenuRows[i].label)->GetComponent<Text>();
      EXPECT_EQ(label->text, i < set ? Cell(key, kMenuRows[i].row) : SceneText(kMenuRows[i].label))
          << kMenuRows[i].label;
    }
    if (set == 0) {
      EXPECT_EQ(local->GameTitle, "");
    }
    if (set < std::size(kMenuRows)) {
      EXPECT_EQ(local->GameStart, "");
    }
  }
  // The indices whose language buttons cannot be pressed.
  std::vector<int> Disabled() {
    std::vector<int> v;
    for (int k = 1; k <= kLanguageCount; ++k)
      if (!local->LanguageButton(k)->GetComponent<Button>()->interactable) v.push_back(k);
    return v;
  }
  int EnglishLines() const { return t->log.Count("영어"); }
  // A fresh start of the app: a new runtime and store (the old one's log goes with it).
  void Fresh() {
    t.reset();
    t = std::make_unique<TestRuntime>();
    resources.Remove("expp");
  }

  FixtureResources resources;
  std::unique_ptr<TestRuntime> t = std::make_unique<TestRuntime>();
  MainLocal* local = nullptr;
};

// Which column and which current button a start picks, for stored indices and device languages.
TEST_F(MainLocalTest, ChoosesTheColumnFromTheStoredIndexOrTheDeviceLanguage) {
  struct Case {
    std::optional<std::int32_t> stored;
    SystemLanguage device;
    const char* key;  // nullptr: nothing changes
    int current;
  };
  const Case cases[] = {
      {std::nullopt, SystemLanguage::French, "fr", 11},
      {0, SystemLanguage::French, "fr", 11},
      {std::nullopt, SystemLanguage::Unknown, "en", 1},
      {std::nullopt, SystemLanguage::Chinese, "zh-rcn", 29},
      {std::nullopt, SystemLanguage::ChineseSimplified, "zh-rcn", 29},
      {std::nullopt, SystemLanguage::ChineseTraditional, "zh-rtw", 30},
      {std::nullopt, SystemLanguage::Korean, "ko", 3},
      {std::nullopt, SystemLanguage::Arabic, "ar", 4},
      {13, SystemLanguage::English, "hi", 13},
      {2, SystemLanguage::French, "ja", 2},
      {30, SystemLanguage::Unknown, "zh-rtw", 30},
      {std::nullopt, SystemLanguage::Ukrainian, nullptr, 0},
      {std::nullopt, SystemLanguage::Catalan, nullptr, 0},
      {31, SystemLanguage::English, nullptr, 0},
      {-1, SystemLanguage::English, nullptr, 0},
      {2147483647, SystemLanguage::French, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", device "
                                      << SystemLanguageName(c.device));
    Fresh();
    Start(c.stored, c.device);
    EXPECT_TRUE(t->log.Texts(LogLevel::Error).empty());
    if (c.key) {
      ExpectColumn(c.key);
      EXPECT_EQ(Disabled(), std::vector<int>{c.current});
      EXPECT_EQ(EnglishLines(), std::string_view(c.key) == "en" ? 1 : 0);
    } else {
      ExpectLabelsSetUpTo(0, "");
      EXPECT_TRUE(Disabled().empty());
      EXPECT_EQ(EnglishLines(), 0);
      EXPECT_TRUE(t->log.lines.empty()) << "nothing is logged";
    }
    // The start never writes the store: a device language leaves no index behind.
    EXPECT_EQ(t->prefs.HasKey(app::kLanguageStats), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), *c.stored);
    }
    EXPECT_EQ(local->LanguageStats, c.stored.value_or(0));
  }
}

TEST_F(MainLocalTest, AnUnnamedSystemLanguageReadsEnglishAndSaysSoOnce) {
  Start(std::nullopt, SystemLanguage::Unknown);
  ExpectColumn("en");
  EXPECT_EQ(EnglishLines(), 1);
  EXPECT_EQ(Disabled(), std::vector<int>{1});
  EXPECT_TRUE(t->log.Texts(LogLevel::Error).empty());
}

// The English line comes before the first lookup: it is there even when that lookup fails.
TEST_F(MainLocalTest, TheEnglishLineComesBeforeTheFirstLookup) {
  Start(1, SystemLanguage::French, FixtureTable{57});
  ASSERT_EQ(t->log.lines.size(), 2u);
  EXPECT_EQ(t->log.lines[0].text, "영어");
  EXPECT_EQ(t->log.lines[1].level, LogLevel::Error);
}

// What a bad table leaves: the start ends at the failing lookup, the log names the
// resource, the row and the key, and the menu goes on.
TEST_F(MainLocalTest, ABadTableEndsTheStartWhereItFails) {
  struct Case {
    const char* what;
    FixtureTable table;
    std::size_t labelsSet;
    std::vector<std::string> logged;  // parts of the error line
  };
  const Case cases[] = {
      {"58 rows", FixtureTable(58), 15, {}},
      {"57 rows", FixtureTable(57), 0, {"expp", "57"}},
      {"row 11 without fr", FixtureTable(58).Short(11, 10), 1, {"expp", "row 11", "fr"}},
      {"a number in row 5", FixtureTable(58).With(5, "fr", "42"), 2, {"expp", "row 5", "fr", "42"}},
      {"a number in the last row read", FixtureTable(58).With(49, "fr", "7.5"), 14, {"expp", "row 49", "fr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Start(std::nullopt, SystemLanguage::French, c.table);
    ExpectLabelsSetUpTo(c.labelsSet, "fr");
    if (c.logged.empty()) {
      EXPECT_TRUE(t->log.Texts(LogLevel::Error).empty());
      EXPECT_EQ(Disabled(), std::vector<int>{11});
      continue;
    }
    const std::vector<std::string> errors = t->log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.logged) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    EXPECT_TRUE(Disabled().empty()) << "no button changes after a failed lookup";
    // The menu goes on: the picker still works.
    t->platform.language = SystemLanguage::French;
    local->LANGUAGEPannelOpen();
    EXPECT_TRUE(t->Press("GERMANLANGUAGE"));
    EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), 7);
  }
}

TEST_F(MainLocalTest, AMissingResourceChangesNothing) {
  Start(std::nullopt, SystemLanguage::French, std::nullopt);
  ExpectLabelsSetUpTo(0, "");
  EXPECT_TRUE(Disabled().empty());
  EXPECT_TRUE(t->log.HasErrorContaining("expp")) << t->log.Texts(LogLevel::Error).size();
}

TEST_F(MainLocalTest, ThePanelsOpenAndCloseOnTheirOwn) {
  Start(std::nullopt, SystemLanguage::English);
  local->LANGUAGEPannelOpen();
  EXPECT_TRUE(local->LANGUAGEPannelObj->activeSelf());
  EXPECT_FALSE(local->LANGUAGEPYesorNo->activeSelf());
  EXPECT_TRUE(t->Press("KoreanLANGUAGE"));
  EXPECT_TRUE(local->LANGUAGEPYesorNo->activeSelf());
  local->LANGUAGEPannelExit();
  EXPECT_FALSE(local->LANGUAGEPannelObj->activeSelf());
  EXPECT_TRUE(local->LANGUAGEPYesorNo->activeSelf()) << "closing the list leaves the confirmation";
  local->LANGUAGEPannelOpen();
  EXPECT_TRUE(local->LANGUAGEPYesorNo->activeSelf());
}

// Every language button stores its own index at once, without a save, and asks for
// confirmation; the current language's button cannot be pressed.
TEST_F(MainLocalTest, EveryLanguageButtonStoresItsIndexWithoutASave) {
  Start(std::nullopt, SystemLanguage::English);
  local->LANGUAGEPannelOpen();
  EXPECT_FALSE(t->Press("EnglishLANGUAGE")) << "the current language cannot be picked again";
  for (const LanguageEntry& l : kLanguages) {
    if (l.index == 1) continue;
    SCOPED_TRACE(std::string(l.handler));
    local->LANGUAGEPYesorNo->SetActive(false);
    ASSERT_TRUE(t->Press(l.handler));
    EXPECT_EQ(local->LanguageStats, l.index);
    EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), l.index);
    EXPECT_TRUE(local->LANGUAGEPYesorNo->activeSelf());
    EXPECT_FALSE(t->DurableStore().HasKey(app::kLanguageStats));
  }
  // The menu's texts stay as they were until the next start.
  ExpectColumn("en");
}

// Japanese, then no: the confirmation hides, the index stays stored (not saved), and the next
// start of the menu reads Japanese with its button disabled.
TEST_F(MainLocalTest, JapaneseThenNoShowsJapaneseAtTheNextStart) {
  Start(std::nullopt, SystemLanguage::English);
  local->LANGUAGEPannelOpen();
  ASSERT_TRUE(t->Press("JapaneseLANGUAGE"));
  ASSERT_TRUE(t->Press("LanguageNO"));
  EXPECT_FALSE(local->LANGUAGEPYesorNo->activeSelf());
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageStats), 2);
  EXPECT_FALSE(t->DurableStore().HasKey(app::kLanguageStats));
  EXPECT_EQ(t->platform.quitRequests, 0);
  ExpectColumn("en");

  t->runtime.LoadScene("MainScene");
  t->Step(2);
  local = t->runtime.FindObjectOfType<MainLocal>();
  ExpectColumn("ja");
  EXPECT_EQ(Disabled(), std::vector<int>{2});
  EXPECT_EQ(EnglishLines(), 1) << "only the first start read English";
}

// Yes off Android: hidden, saved, "LanguageCheck" 1 written after the save, and the app quits.
// Two picks in a row save the second.
TEST_F(MainLocalTest, YesOnTheDesktopSavesAndQuits) {
  for (const std::vector<const char*>& picks :
       {std::vector<const char*>{"THAILANGUAGE"}, std::vector<const char*>{"THAILANGUAGE", "DUTCHLANGUAGE"}}) {
    SCOPED_TRACE(picks.size());
    Fresh();
    Start(std::nullopt, SystemLanguage::English);
    local->LANGUAGEPannelOpen();
    for (const char* pick : picks) ASSERT_TRUE(t->Press(pick));
    ASSERT_TRUE(t->Press("LanguageOK"));
    const int want = picks.size() == 1 ? 26 : 18;
    EXPECT_FALSE(local->LANGUAGEPYesorNo->activeSelf());
    EXPECT_EQ(t->DurableStore().GetInt(app::kLanguageStats), want);
    EXPECT_FALSE(t->DurableStore().HasKey(app::kLanguageCheck)) << "written after the save, which is the only one";
    EXPECT_EQ(t->prefs.GetInt(app::kLanguageCheck), 1);
    EXPECT_EQ(t->platform.quitRequests, 1);
    EXPECT_TRUE(t->log.Texts(LogLevel::Error).empty());
  }
}

// Yes on Android: the same steps, then the restart; where the restart cannot run, its
// failure is logged and the saved choice stays.
TEST_F(MainLocalTest, YesOnAndroidSavesThenRestarts) {
  t->platform.android = true;
  Start(std::nullopt, SystemLanguage::English);
  local->LANGUAGEPannelOpen();
  ASSERT_TRUE(t->Press("VIETNAMESELANGUAGE"));
  ASSERT_TRUE(t->Press("LanguageOK"));
  EXPECT_FALSE(local->LANGUAGEPYesorNo->activeSelf());
  EXPECT_EQ(t->DurableStore().GetInt(app::kLanguageStats), 28);
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageCheck), 1);
  EXPECT_EQ(t->platform.quitRequests, 0) << "Android restarts instead of quitting";
  EXPECT_TRUE(t->log.HasErrorContaining("MainLocal.LanguageOK")) << "the restart's failure reaches the log";
}

}  // namespace
}  // namespace slant::localisation
