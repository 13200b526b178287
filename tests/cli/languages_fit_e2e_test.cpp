// Every screen in every language, on the real executable: for each of the 30 languages the
// menu with its help, exit confirmation and language panel, and the play scene's pause
// panel, three help pages and both confirmations are drawn with no error logged, and every
// label on screen fits its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  s += "press GameStart\nframes 2\npress StopPannel\n" + dump("pause") + "press HelpButton\n" + dump("help1") +
       "press RightHelpBtn\n" + dump("help2") + "press RightHelpBtn\n" + dump("help3") +
       "press HelpButtonExit\npress MainRestartBtn\n" + dump("restart") +
       "press MainRestartBtnExit\npress MainMenuBtn\n" + dump("leave") + "press MainScnen\nframes 2\n" + dump("menu") +
       "press HelpButton\n" + dump("menuhelp") + "press HelpExitButton\npress ExitButton\n" + dump("exit") +
       "press EscapebuttonNo\npress LANGUAGEPannelOpen\n" + dump("languages") + "press " +
       (l.index == 1 ? "JapaneseLANGUAGE" : "EnglishLANGUAGE") + "\n" + dump("confirm");
  return s;
}

TEST(SlantEveryLanguage, EveryScreenDrawsCleanlyAndEveryLabelFits) {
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
      EXPECT_GT(shownLabels, 5) << file;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace slant::testing
