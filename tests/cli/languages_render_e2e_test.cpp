// Every screen in every language: for each of the 30 languages, stored as the player's
// pick, the real executable renders the consent screen, the menu, the language panel with
// its confirmation, the menu's help, the pause panel and the three help pages of the play
// scene with no error logged (no character without a font, no missing text) and every
// label shown fitting its rectangle as drawn. The consent screen's labels show their rows
// of the menu's table in that language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

class EveryLanguage : public ::testing::TestWithParam<int> {};

// The consent screen's labels and the rows of the menu's table they show.
const std::pair<const char*, const char*> kConsentLabels[] = {
    {"Title", "consent_title"},
    {"Subtitle", "consent_subtitle"},
    {"Terms title", "consent_terms_title"},
    {"Terms detail", "consent_terms_detail"},
    {"Terms link text", "consent_terms_link"},
    {"Privacy title", "consent_privacy_title"},
    {"Privacy detail", "consent_privacy_detail"},
    {"Privacy link text", "consent_privacy_link"},
    {"Hint", "consent_hint"},
};

// The shown labels in a dump that do not fit their rectangles, as "path: text".
std::vector<std::string> Overflowing(const std::filesystem::path& dump) {
  std::vector<std::string> out;
  for (const auto& o : ReadDump(dump))
    if (o.contains("fits") && o.at("shown").get<bool>() && !o.at("fits").get<bool>())
      out.push_back(o.at("path").get<std::string>() + ": " + o.at("text").get<std::string>());
  return out;
}

TEST_P(EveryLanguage, ScreensRenderWithoutErrorsAndEveryLabelFits) {
  const int language = GetParam();
  const auto dir = FreshDir("language-" + std::to_string(language));
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  const auto store = [&] {
    WriteFile(data / "prefs.txt", "slant-prefs 1\nLanguageStats=" + std::to_string(language) + "\nend\n");
  };
  const auto dump = [&](const char* name) { return "dump " + (dir / (std::string(name) + ".jsonl")).string() + "\n"; };
  // Picking a language in the panel stores it; the play scene starts from the stored one.
  const std::string other = language == 1 ? "KoreanLANGUAGE" : "EnglishLANGUAGE";
  const std::string menu = "frames 3\n" + dump("menu") + "press LANGUAGEPannelOpen\nframes 2\n" + dump("languages") +
                           "press " + other + "\nframes 2\n" + dump("confirm") +
                           "press LanguageNO\npress LANGUAGEPannelExit\npress HelpButton\nframes 2\n" + dump("help");
  const std::string play = "frames 3\n" + dump("play") + "press StopPannel\nframes 3\n" + dump("pause") +
                           "press HelpButton\nframes 3\n" + dump("page1") + "press RightHelpBtn\nframes 2\n" +
                           dump("page2") + "press RightHelpBtn\nframes 2\n" + dump("page3");
  const std::string consent = "frames 3\n" + dump("consent");
  for (const auto& [scene, script] :
       {std::pair{"AgreeScene", consent}, std::pair{"MainScene", menu}, std::pair{"GameScene", play}}) {
    store();
    const auto file = WriteFile(dir / "script.txt", script);
    const auto r = RunSlant({"--headless", "--data-dir", data.string(), "--scene", scene, "--script", file.string()});
    EXPECT_EQ(r.status, 0) << scene << "\n" << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << scene << ": " << r.ErrorLines().front();
  }
  for (const char* name :
       {"consent", "menu", "languages", "confirm", "help", "play", "pause", "page1", "page2", "page3"}) {
    const auto path = dir / (std::string(name) + ".jsonl");
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    for (const std::string& label : Overflowing(path)) ADD_FAILURE() << name << ": does not fit: " << label;
  }
  const LocalisationTable expp = CSVReader::Read("expp");
  std::map<std::string_view, std::size_t> rows;
  for (const TableRow& row : expp) rows.emplace(row.text("key"), row.index());
  const std::string_view column = FindLanguage(language)->columnKey;
  const auto shown = ReadDump(dir / "consent.jsonl");
  for (const auto& [label, row] : kConsentLabels) {
    const auto o = FindDumpedByName(shown, label);
    ASSERT_FALSE(o.is_null()) << label;
    ASSERT_TRUE(rows.count(row)) << row;
    EXPECT_TRUE(o.at("shown").get<bool>()) << label;
    EXPECT_EQ(o.at("text").get<std::string>(), expp.at(rows.at(row)).text(column)) << label;
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Thirty, EveryLanguage, ::testing::Range(1, 31));

}  // namespace
}  // namespace slant::testing
