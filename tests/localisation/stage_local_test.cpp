// The play scene's texts: which column the start reads, what the labels show without one,
// and what a bad table leaves in place.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "localisation/StageLocal.h"
#include "tests/localisation/LocalFixture.h"

namespace slant::localisation {
namespace {

using testing::Cell;
using testing::FixtureResources;
using testing::FixtureTable;

// The 22 labels in declaration order, with the row each shows and the text field it is set from.
struct Expected {
  const char* label;
  // A pointer to member, so the same static table serves whichever StageLocal the current runtime
  // holds, for binding labels as well as for reading them back.
  Ref<Text> StageLocal::*field;
  int row;
  // Names the text field, not the label: MenuText and MenuText1 share "Menu", while HelpText and
  // HelpinText have "Help" and "Helpin", two fields that both read row 5.
  const char* source;
};
// 22 labels come from 21 fields, because Menu feeds two of them. The highest row is 65, so a table
// needs at least 66 rows for the start to finish.
const Expected kLabels[] = {{"stagenameText", &StageLocal::stagenameText, 1, "stagename"},
                            {"scorenameText", &StageLocal::scorenameText, 2, "scorename"},
                            {"SoundOnText", &StageLocal::SoundOnText, 3, "SoundOn"},
                            {"SoundOffText", &StageLocal::SoundOffText, 4, "SoundOff"},
                            {"HelpText", &StageLocal::HelpText, 5, "Help"},
                            {"MenuText", &StageLocal::MenuText, 6, "Menu"},
                            {"MenuText1", &StageLocal::MenuText1, 6, "Menu"},
                            {"StartagainnameText", &StageLocal::StartagainnameText, 7, "Startagainname"},
                            {"continuenameText", &StageLocal::continuenameText, 8, "continuename"},
                            {"GamegiveupText", &StageLocal::GamegiveupText, 9, "Gamegiveup"},
                            {"GameExitText", &StageLocal::GameExitText, 10, "GameExit"},
                            {"ClearnameText", &StageLocal::ClearnameText, 11, "Clearname"},
                            {"nextstagenameText", &StageLocal::nextstagenameText, 12, "nextstagename"},
                            {"FailednameText", &StageLocal::FailednameText, 13, "Failedname"},
                            {"RETRYText", &StageLocal::RETRYText, 14, "RETRY"},
                            {"HelpText1", &StageLocal::HelpText1, 15, "Help1"},
                            {"HelpText2", &StageLocal::HelpText2, 16, "Help2"},
                            {"HelpinText", &StageLocal::HelpinText, 5, "Helpin"},
                            {"BestScoreText", &StageLocal::BestScoreText, 35, "BestScore"},
                            {"MenuHelpText1", &StageLocal::MenuHelpText1, 63, "HelpString1"},
                            {"MenuHelpText2", &StageLocal::MenuHelpText2, 64, "HelpString2"},
                            {"MenuHelpText3", &StageLocal::MenuHelpText3, 65, "HelpString3"}};

// The "label " prefix differs from the "start " of FieldStart, so a failure message shows whether
// a label was never written or was written from an unfilled field.
std::string LabelSceneText(const char* label) { return std::string("label ") + label; }

// The text fields in the order the start fills them, with their rows.
struct Field {
  std::string StageLocal::*field;
  const char* name;
  int row;
};
// The order carries meaning: ABadTableLeavesEveryLabelAsTheSceneMadeIt takes the first n entries
// as filled and the rest as untouched. An entry moved here must match the order of the lookups in
// the start.
const Field kFields[] = {{&StageLocal::stagename, "stagename", 1},
                         {&StageLocal::scorename, "scorename", 2},
                         {&StageLocal::SoundOn, "SoundOn", 3},
                         {&StageLocal::SoundOff, "SoundOff", 4},
                         {&StageLocal::Help, "Help", 5},
                         {&StageLocal::Menu, "Menu", 6},
                         {&StageLocal::Startagainname, "Startagainname", 7},
                         {&StageLocal::continuename, "continuename", 8},
                         {&StageLocal::Gamegiveup, "Gamegiveup", 9},
                         {&StageLocal::GameExit, "GameExit", 10},
                         {&StageLocal::Clearname, "Clearname", 11},
                         {&StageLocal::nextstagename, "nextstagename", 12},
                         {&StageLocal::Failedname, "Failedname", 13},
                         {&StageLocal::RETRY, "RETRY", 14},
                         {&StageLocal::Help1, "Help1", 15},
                         {&StageLocal::Help2, "Help2", 16},
                         {&StageLocal::Helpin, "Helpin", 5},
                         {&StageLocal::BestScore, "BestScore", 35},
                         {&StageLocal::HelpString1, "HelpString1", 63},
                         {&StageLocal::HelpString2, "HelpString2", 64},
                         {&StageLocal::HelpString3, "HelpString3", 65}};

std::string FieldStart(const char* field) { return std::string("start ") + field; }

// A play scene with only the 22 labels, each with a scene text of its own, and every text
// field with a starting value of its own, so a test tells the two apart.
void BuildStage(Scene& s) {
  auto& local = s.CreateObject("StageLocal").AddComponent<StageLocal>();
  // The fields get their values while the scene is being built, before the start runs, so whatever
  // the start doesn't overwrite is still recognisable afterwards.
  for (const Field& f : kFields) local.*f.field = FieldStart(f.name);
  Object& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  for (const Expected& e : kLabels) {
    Object& o = s.CreateObject(e.label, &canvas);
    o.AddComponent<RectTransform>();
    // The label's own text is set on creation and the component is bound through the same table
    // entry the checks use, so binding and expectation can't drift apart.
    local.*e.field = o.AddComponent<Text>(LabelSceneText(e.label));
  }
}

class StageLocalTest : public ::testing::Test {
 protected:
  // An empty `stored` leaves the preference key absent, which is not the same as storing 0; an
  // empty `table` means no resource at all. The function returns void because gtest's fatal
  // assertions require it.
  void Start(std::optional<std::int32_t> stored, SystemLanguage device,
             const std::optional<FixtureTable>& table = FixtureTable(66)) {
    // The old runtime is destroyed before the next one is made, so the two never overlap when a
    // test calls Start in a loop.
    t.reset();
    t = std::make_unique<TestRuntime>();
    // `resources` lives for the whole test, so a table written by an earlier Start has to go
    // first; otherwise an empty `table` would still find it.
    resources.Remove("localgameplay");
    if (table) resources.Write("localgameplay", *table);
    // Preference, device language and table must all be in place before Boot, since the start
    // reads them to pick its column.
    if (stored) t->prefs.SetInt(app::kLanguageStats, *stored);
    t->platform.language = device;
    t->AddScene("GameScene", BuildStage);
    t->Boot("GameScene");
    t->Step();
    local = t->runtime.FindObjectOfType<StageLocal>();
    ASSERT_NE(local, nullptr);
  }
  // The reference points into the running scene, so it must not be kept across another Start,
  // which destroys that scene.
  const std::string& LabelText(const Expected& e) const { return (local->*e.field)->text; }

  void ExpectColumn(std::string_view key) {
    for (const Expected& e : kLabels) EXPECT_EQ(LabelText(e), Cell(key, e.row)) << e.label;
  }
  // Without a column every label shows its text field's starting value, not its own text.
  void ExpectStartingValues() {
    // Compares with e.source rather than e.label: HelpText must show "start Help" and HelpinText
    // "start Helpin", though both would show row 5 if there were a column.
    for (const Expected& e : kLabels) EXPECT_EQ(LabelText(e), FieldStart(e.source)) << e.label;
  }
  // Holds only if the start ended before it wrote its first label; a start that merely found no
  // column would show the "start ..." values instead.
  void ExpectSceneTexts() {
    for (const Expected& e : kLabels) EXPECT_EQ(LabelText(e), LabelSceneText(e.label)) << e.label;
  }

  // Declared before `t` and so destroyed after it: the resource folder outlasts the runtime that
  // reads from it.
  FixtureResources resources;
  std::unique_ptr<TestRuntime> t = std::make_unique<TestRuntime>();
  // Not owned: it points into the scene of `t`, and each Start looks it up afresh.
  StageLocal* local = nullptr;
};

TEST_F(StageLocalTest, ChoosesTheSameColumnAsTheMenu) {
  struct Case {
    std::optional<std::int32_t> stored;
    SystemLanguage device;
    const char* key;  // nullptr: no column
  };
  // A stored 3 wins over an English device and gives "ko", while 0 defers to the device just as an
  // absent key does. 30 is the last number with a column; 31, -1 and the largest int have none and
  // do not fall back to the device. An Unknown device gives English, but Catalan and Ukrainian,
  // known languages without a column, give nothing.
  const Case cases[] = {
      {3, SystemLanguage::English, "ko"},
      {std::nullopt, SystemLanguage::German, "de"},
      {0, SystemLanguage::German, "de"},
      {std::nullopt, SystemLanguage::Unknown, "en"},
      {std::nullopt, SystemLanguage::Chinese, "zh-rcn"},
      {std::nullopt, SystemLanguage::ChineseSimplified, "zh-rcn"},
      {std::nullopt, SystemLanguage::ChineseTraditional, "zh-rtw"},
      {13, SystemLanguage::German, "hi"},
      {30, SystemLanguage::German, "zh-rtw"},
      {std::nullopt, SystemLanguage::Catalan, nullptr},
      {std::nullopt, SystemLanguage::Ukrainian, nullptr},
      {31, SystemLanguage::English, nullptr},
      {-1, SystemLanguage::English, nullptr},
      {2147483647, SystemLanguage::English, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", device "
                                      << SystemLanguageName(c.device));
    Start(c.stored, c.device);
    if (c.key) {
      ExpectColumn(c.key);
    } else {
      ExpectStartingValues();
    }
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(t->log.lines.empty()) << "nothing is logged, not even for English: " << t->log.lines.front().text;
    // A language taken from the device must not become a stored choice: with no key and a German
    // device the key is still absent afterwards.
    EXPECT_EQ(t->prefs.HasKey(app::kLanguageStats), c.stored.has_value()) << "nothing is stored";
    // The component keeps the raw stored number, even 31 or -1, and 0 when there is none; the
    // language found from the device does not show up here.
    EXPECT_EQ(local->LanguageStats, c.stored.value_or(0));
  }
}

TEST_F(StageLocalTest, PairedLabelsShowTheSameText) {
  Start(11, SystemLanguage::English);
  EXPECT_EQ(local->MenuText->text, local->MenuText1->text);
  EXPECT_EQ(local->HelpText->text, local->HelpinText->text);
  EXPECT_EQ(local->Help, local->Helpin);
  // The comparisons above would partly hold even if nothing had been read, as both menu labels
  // would show "start Menu". This one proves that they show row 6 of the column.
  EXPECT_EQ(local->MenuText->text, Cell("fr", 6));
}

// A bad table ends the start at the failing lookup: the fields filled before keep their new
// texts, and no label changes.
TEST_F(StageLocalTest, ABadTableLeavesEveryLabelAsTheSceneMadeIt) {
  struct Case {
    const char* what;
    FixtureTable table;
    // How many leading entries of kFields hold new text when the lookup fails.
    int fieldsFilled;
    std::vector<std::string> logged;
  };
  // With 65 rows the last index is 64, so only the lookup of row 65 for HelpString3, entry 20,
  // fails, after 20 fields. Row 35 belongs to BestScore, entry 17, and row 2 to scorename, entry
  // 1, so 17 fields and one field are filled before those failures.
  const Case cases[] = {
      {"65 rows", FixtureTable(65), 20, {"localgameplay", "65"}},
      {"a number in row 35", FixtureTable(66).With(35, "ko", "42"), 17, {"localgameplay", "row 35", "ko", "42"}},
      {"row 2 without ko", FixtureTable(66).Short(2, 2), 1, {"localgameplay", "row 2", "ko"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(3, SystemLanguage::English, c.table);
    // Even with 20 of 21 fields filled no label has changed, so the labels are written only after
    // every lookup has succeeded.
    ExpectSceneTexts();
    for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) {
      const Field& f = kFields[i];
      EXPECT_EQ(local->*f.field, i < c.fieldsFilled ? Cell("ko", f.row) : FieldStart(f.name)) << f.name;
    }
    const auto errors = t->log.Texts(LogLevel::Error);
    // Fatal, because the loop below reads errors[0]. One bad table gives one error, since the
    // start stops at the first failure.
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.logged) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
  }
}

// The boundary next to the 65-row case above: with 66 rows the last index is 65, exactly the row
// HelpString3 needs.
TEST_F(StageLocalTest, ExactlySixtySixRowsWork) {
  Start(3, SystemLanguage::English, FixtureTable(66));
  ExpectColumn("ko");
  EXPECT_TRUE(t->log.lines.empty());
}

TEST_F(StageLocalTest, AMissingResourceChangesNothing) {
  Start(3, SystemLanguage::English, std::nullopt);
  ExpectSceneTexts();
  // The fields are filled in order, so if the first still has its starting value, the start failed
  // before filling anything.
  EXPECT_EQ(local->stagename, FieldStart("stagename"));
  EXPECT_TRUE(t->log.HasErrorContaining("localgameplay"));
}

}  // namespace
}  // namespace slant::localisation
