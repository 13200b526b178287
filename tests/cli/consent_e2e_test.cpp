// The real executable, end to end: the consent screen on a fresh data folder, a second
// start that passes straight on, bad input that stores nothing, and a crash that loses
// only what was never saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

// Matches a whole line exactly, so a log line that merely includes the text among other words does
// not count.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Two starts share one data folder: the first ticks the boxes through a script, the second has no
// script, so only what the first stored can carry it past the consent screen.
TEST(SlantConsent, FreshPlayerTicksBothBoxesAndTheNextStartPassesStraightOn) {
  const auto dir = FreshDir("consent");
  const auto script = WriteFile(dir / "consent.txt",
                                "frames 2\npress agreeBtn1\nframes 2\npress agreeBtn2\nframes 3\n"
                                "screenshot " +
                                    (dir / "menu.png").string() + "\n");
  const auto first = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string(),
                               "--print-prefs", "--screenshot", (dir / "last.png").string()});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto info = first.InfoLines();
  // Keeps the position rather than a yes or no, because the line right after it is checked too:
  // the two messages must be adjacent and in this order.
  const auto a = std::find(info.begin(), info.end(), "동의완료 다음 씬 넘어가기");
  ASSERT_NE(a, info.end()) << first.err;
  // The first message may be the last line logged; stopping here keeps the next check from
  // dereferencing the end iterator.
  ASSERT_NE(a + 1, info.end());
  EXPECT_EQ(*(a + 1), "동의가 저장되었습니다");
  // The newline in the searched text pins the whole value, so a stored 10 would not pass as 1.
  EXPECT_NE(first.out.find("AgreeSceneCheck=1\n"), std::string::npos) << first.out;
  // file_size throws when the file is missing, so an absent screenshot fails the test just as one
  // of 1000 bytes or fewer does.
  EXPECT_TRUE(std::filesystem::file_size(dir / "menu.png") > 1000);
  EXPECT_NE(first.err.find("ending in MainScene"), std::string::npos) << first.err;

  const auto second =
      RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--frames", "3", "--system-language", "Korean"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(Contains(second.InfoLines(), "동의를 했습니다."));
  EXPECT_FALSE(Contains(second.InfoLines(), "동의하지 않았습니다"));
  EXPECT_NE(second.err.find("ending in MainScene"), std::string::npos) << second.err;
  // A failed ASSERT returns before this, so the folder and its screenshots stay on disk in that
  // case.
  std::filesystem::remove_all(dir);
}

TEST(SlantConsent, KoreanSystemWithoutConsentLogsItAndWaits) {
  const auto dir = FreshDir("korean");
  const auto r = RunSlant({"--headless", "--data-dir", dir.string(), "--frames", "5", "--system-language", "Korean"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.InfoLines(), "동의하지 않았습니다"));
  EXPECT_NE(r.err.find("ending in AgreeScene"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

TEST(SlantCommandLine, BadFlagsAndBadScriptsStopBeforeAnythingIsStored) {
  const auto dir = FreshDir("bad");
  const auto badScript = WriteFile(dir / "bad.txt", "frames 1\npress agreeBtn1\nfly away\n");
  // Each case pairs the extra arguments with the text that the error output must name.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames", "soon"}, "--frames"},
      {{"--platform", "phone"}, "--platform"},
      {{"--wat"}, "--wat"},
      {{"--script", badScript.string()}, "line 3"},
      {{"--script", (dir / "missing.txt").string()}, "missing.txt"},
      {{"--scene", "Nowhere"}, "Nowhere"},
  };
  // The pair is copied, so the common flags can be put in front while the table stays const:
  // {"--wat"} becomes --headless, --data-dir, the folder, --wat.
  for (auto [args, named] : cases) {
    args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string()});
    const auto r = RunSlant(args);
    // Status 2 is for input refused up front; a script step that fails while running gives 1, as
    // in the last test.
    EXPECT_EQ(r.status, 2) << named;
    EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.txt")) << named;
  }
  std::filesystem::remove_all(dir);
}

TEST(SlantCommandLine, KillSkipsEverySaveButKeepsWhatWasSavedBefore) {
  const auto dir = FreshDir("kill");
  const auto data = (dir / "data").string();
  // Consent is saved at once; then the crash.
  const auto s1 = WriteFile(dir / "s1.txt", "frames 1\npress agreeBtn1\npress agreeBtn2\nframes 2\nkill\n");
  const auto r1 = RunSlant({"--headless", "--data-dir", data, "--script", s1.string(), "--print-prefs"});
  // 137 is 128 + 9, the shell's convention for a process ended by SIGKILL.
  EXPECT_EQ(r1.status, 137);
  EXPECT_EQ(r1.out, "") << "a killed run prints nothing";
  // This start presses nothing, so a consent value in its output must come from what the killed
  // run left in the folder.
  const auto r2 = RunSlant({"--headless", "--data-dir", data, "--frames", "1", "--print-prefs"});
  EXPECT_EQ(r2.status, 0) << r2.err;
  EXPECT_NE(r2.out.find("AgreeSceneCheck=1"), std::string::npos) << r2.out;
  std::filesystem::remove_all(dir);
}

TEST(SlantCommandLine, APressWithNoSuchButtonFailsTheRun) {
  const auto dir = FreshDir("nopress");
  const auto s = WriteFile(dir / "s.txt", "frames 1\npress GameStart\n");
  const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", s.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("[error] script line 2: no active, interactable button bound to GameStart"), std::string::npos)
      << r.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
