// Every screen in every language: for each of the 30 languages, stored as the player's
// pick, the real executable renders the consent screen, the menu, the language panel with
// its confirmation, the menu's help, the pause panel and the three help pages of the play
// scene, the colour ball (at the start and on its card), the bounce game and the joystick
// room with no error logged (no character without a font, no missing text) and every
// label shown fitting its rectangle as drawn. The consent screen's labels show their rows
// of the menu's table in that language, the colour, bounce and room scenes' labels theirs
// of the play scene's table.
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

// The labels of the colour, bounce and room scenes' dumps and the rows of the play scene's
// table they show.
const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> kColourSceneLabels[] = {
    {"colour", {{"Start hint", "tap_to_jump"}, {"Start note", "colour_note"}}},
    {"colourover",
     {{"Game over title", "game_over"},
      {"Score label", "score"},
      {"Best label", "best_score"},
      {"Play again caption", "play_again"},
      {"Menu caption", "main_menu"}}},
    {"jump",
     {{"Game over title", "you_fell"},
      {"Height label", "height"},
      {"Play again caption", "play_again"},
      {"Menu caption", "main_menu"}}},
    {"room", {{"Hint", "room_hint"}}},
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
  // The colour ball at the start and on its card (one tap, then it falls into the dead
  // zone), the bounce game and the joystick room.
  const std::string colour = "frames 3\n" + dump("colour") + "tap 540 1100\nseconds 4\n" + dump("colourover");
  const std::string jump = "frames 3\n" + dump("jump");
  const std::string room = "frames 3\n" + dump("room");
  for (const auto& [scene, script] :
       {std::pair{"AgreeScene", consent}, std::pair{"MainScene", menu}, std::pair{"GameScene", play},
        std::pair{"ColorScene", colour}, std::pair{"JumpScene", jump}, std::pair{"JoystickScene", room}}) {
    store();
    const auto file = WriteFile(dir / "script.txt", script);
    const auto r = RunSlant({"--headless", "--data-dir", data.string(), "--scene", scene, "--script", file.string()});
    EXPECT_EQ(r.status, 0) << scene << "\n" << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << scene << ": " << r.ErrorLines().front();
  }
  for (const char* name : {"consent", "menu", "languages", "confirm", "help", "play", "pause", "page1", "page2",
                           "page3", "colour", "colourover", "jump", "room"}) {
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
  // The colour, bounce and room scenes: every label, the bounce game's card too (shown only
  // once the ball falls), fits its box, and each shows its row of the play scene's table.
  const LocalisationTable gameplay = CSVReader::Read("localgameplay");
  std::map<std::string_view, std::size_t> playRows;
  for (const TableRow& row : gameplay) playRows.emplace(row.text("key"), row.index());
  for (const auto& [name, labels] : kColourSceneLabels) {
    SCOPED_TRACE(name);
    const auto objects = ReadDump(dir / (std::string(name) + ".jsonl"));
    for (const auto& o : objects)
      if (o.contains("fits")) {
        EXPECT_TRUE(o.at("fits").get<bool>()) << o.at("path").get<std::string>() << ": " << o.at("text");
      }
    for (const auto& [label, row] : labels) {
      const auto o = FindDumpedByName(objects, label);
      ASSERT_FALSE(o.is_null()) << label;
      ASSERT_TRUE(playRows.count(row)) << row;
      EXPECT_EQ(o.at("text").get<std::string>(), gameplay.at(playRows.at(row)).text(column)) << label;
    }
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Thirty, EveryLanguage, ::testing::Range(1, 31));

}  // namespace
}  // namespace slant::testing
