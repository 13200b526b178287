// The confirmations in every language, on the real executable: for each of the 30 languages,
// picked in the language panel and declined (so it shows from the next scene on), the play
// scene's restart and leave confirmations and the menu's exit confirmation are drawn with no
// error logged, and every label on screen fits its box; so do the colour ball's and the
// bounce game's game-over cards. (The other screens are checked in
// languages_render_e2e_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

namespace fs = std::filesystem;

// Picks language `l` (English is what an unnamed locale reads already) and declines, so the
// choice shows from the next scene on; then plays through the screens, dumping each.
std::string Script(const LanguageEntry& l, const fs::path& dir, std::vector<std::string>& dumps) {
  std::string s = "frames 2\npress agreeBtn1\npress agreeBtn2\nframes 3\n";
  if (l.index != 1)
    s += "press LANGUAGEPannelOpen\nframes 1\npress " + std::string(l.handler) +
         "\nframes 1\npress LanguageNO\npress LANGUAGEPannelExit\n";
  const auto dump = [&](const std::string& name) {
    dumps.push_back((dir / (name + ".jsonl")).string());
    return "frames 1\ndump " + dumps.back() + "\n";
  };
  s += "press GameStart\nframes 2\npress StopPannel\npress MainRestartBtn\n" + dump("restart") +
       "press MainRestartBtnExit\npress MainMenuBtn\n" + dump("leave") +
       "press MainScnen\nframes 2\npress ExitButton\n" + dump("exit");
  return s;
}

TEST(SlantEveryLanguage, TheConfirmationsDrawCleanlyAndEveryLabelFits) {
  const LocalisationTable play = CSVReader::Read("localgameplay");
  for (const LanguageEntry& l : kLanguages) {
    SCOPED_TRACE(std::string(l.name));
    const auto dir = FreshDir("fit-" + std::string(l.columnKey));
    std::vector<std::string> dumps;
    const auto script = WriteFile(dir / "s.txt", Script(l, dir, dumps));
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--system-language", "Unknown",
                             "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
    for (const std::string& file : dumps) {
      int shownLabels = 0;
      for (const auto& o : ReadDump(file)) {
        if (!o.contains("fits") || !o.at("shown").get<bool>()) continue;
        ++shownLabels;
        EXPECT_TRUE(o.at("fits").get<bool>())
            << fs::path(file).stem().string() << ": " << o.at("path").get<std::string>() << " \""
            << o.at("text").get<std::string>() << "\" does not fit";
      }
      EXPECT_GE(shownLabels, 3) << file;
    }
    // The picked language is the one on screen.
    const auto question = FindDumpedByName(ReadDump(dumps[1]), "GamegiveupText");
    ASSERT_FALSE(question.is_null());
    EXPECT_EQ(question.at("text").get<std::string>(), play.at(9).text(l.columnKey));

    // The colour ball's and the bounce game's cards in the same language: the colour ball's
    // shown (one tap, then it falls into the dead zone), the bounce game's as laid out for
    // when the ball falls. Every label fits.
    for (const auto& [scene, steps, title] : {std::tuple{"ColorScene", "tap 540 1100\nseconds 4\n", "game_over"},
                                              std::tuple{"JumpScene", "", "you_fell"}}) {
      SCOPED_TRACE(scene);
      const auto dump = dir / (std::string(scene) + ".jsonl");
      const auto cardScript =
          WriteFile(dir / "card.txt", "frames 2\n" + std::string(steps) + "dump " + dump.string() + "\n");
      const auto run = RunSlant(
          {"--headless", "--data-dir", (dir / "data").string(), "--scene", scene, "--script", cardScript.string()});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.ErrorLines().empty()) << run.err;
      const auto objects = ReadDump(dump);
      for (const auto& o : objects)
        if (o.contains("fits")) {
          EXPECT_TRUE(o.at("fits").get<bool>())
              << o.at("path").get<std::string>() << " \"" << o.at("text").get<std::string>() << "\" does not fit";
        }
      const auto heading = FindDumpedByName(objects, "Game over title");
      ASSERT_FALSE(heading.is_null());
      for (const TableRow& row : play)
        if (row.text("key") == title) {
          EXPECT_EQ(heading.at("text").get<std::string>(), row.text(l.columnKey));
        }
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace slant::testing
