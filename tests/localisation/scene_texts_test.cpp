// The rest of a scene's words, bound to rows by their names: the current language's cells,
// nothing without a column, and a bad cell that spoils only its own label.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/AppFrame.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "localisation/SceneTexts.h"
#include "tests/localisation/LocalFixture.h"

namespace slant::localisation {
namespace {

// Rows named in a first "key" column; the names are in another order than the bindings.
constexpr const char* kTable =
    "key,en,fr,ko\n"
    "exit_note,Kept,Gardé,유지\n"
    "title,Title,Titre,제목\n"
    "yes,Yes,Oui,예\n"
    "odd,Odd,42\n";

class SceneTextsTest : public ::testing::Test {
 protected:
  void Start(std::int32_t stored, std::vector<std::string> rows) {
    std::ofstream(resources.dir() / "words.csv", std::ios::binary) << kTable;
    t->prefs.SetInt(app::kLanguageStats, stored);
    t->AddScene("Scene", [rows](Scene& s) {
      auto& words = s.CreateObject("SceneTexts").AddComponent<SceneTexts>();
      words.resource = "words";
      for (const std::string& row : rows) {
        Object& o = s.CreateObject(row);
        o.AddComponent<RectTransform>();
        words.Bind(o.AddComponent<Text>("scene " + row), row);
      }
    });
    t->Boot("Scene");
    t->Step();
  }
  std::string TextOf(const std::string& name) { return t->runtime.Find(name)->GetComponent<Text>()->text; }

  testing::FixtureResources resources;
  std::unique_ptr<TestRuntime> t = std::make_unique<TestRuntime>();
};

TEST_F(SceneTextsTest, EachLabelShowsItsNamedRowInTheCurrentLanguage) {
  Start(11, {"yes", "title", "exit_note"});
  EXPECT_EQ(TextOf("yes"), "Oui");
  EXPECT_EQ(TextOf("title"), "Titre");
  EXPECT_EQ(TextOf("exit_note"), "Gardé");
  EXPECT_TRUE(t->log.lines.empty());
}

TEST_F(SceneTextsTest, WithoutAColumnTheSceneTextsStay) {
  Start(31, {"yes", "title"});
  EXPECT_EQ(TextOf("yes"), "scene yes");
  EXPECT_EQ(TextOf("title"), "scene title");
  EXPECT_TRUE(t->log.lines.empty());
}

// A name the table lacks, a row without the column, a number: that label keeps its text, the
// others are set, and the log names the first bad cell.
TEST_F(SceneTextsTest, ABadRowSpoilsOnlyItsOwnLabel) {
  struct Case {
    std::int32_t stored;
    const char* bad;
    std::vector<std::string> logged;
  };
  for (const Case& c : {Case{11, "missing", {"words", "no row named \"missing\""}},
                        Case{11, "odd", {"words", "row 3", "fr", "42"}}, Case{3, "odd", {"words", "row 3", "ko"}}}) {
    SCOPED_TRACE(c.bad);
    t.reset();
    t = std::make_unique<TestRuntime>();
    Start(c.stored, {"title", c.bad, "yes"});
    EXPECT_EQ(TextOf(c.bad), std::string("scene ") + c.bad);
    EXPECT_EQ(TextOf("yes"), c.stored == 3 ? "예" : "Oui");
    EXPECT_EQ(TextOf("title"), c.stored == 3 ? "제목" : "Titre");
    const auto errors = t->log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.logged) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace slant::localisation
