// The `dump` script command and the --dump flag on the real executable: the loaded scene
// as JSON lines that other tests read objects from by path.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

TEST(SlantDump, ScriptAndFlagDumpTheLoadedScene) {
  const auto dir = FreshDir("dump");
  const auto data = (dir / "data").string();
  const auto script = WriteFile(dir / "s.txt", "frames 2\ndump " + (dir / "consent.jsonl").string() +
                                                   "\npress agreeBtn1\npress agreeBtn2\nframes 3\n");
  const auto r = RunSlant(
      {"--headless", "--data-dir", data, "--script", script.string(), "--dump", (dir / "menu.jsonl").string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const auto consent = ReadDump(dir / "consent.jsonl");
  ASSERT_FALSE(consent.empty());
  for (const auto& o : consent) {
    for (const char* key : {"path", "name", "tag", "active", "shown", "pos", "rot", "components"})
      EXPECT_TRUE(o.contains(key)) << key << " missing in " << o.dump();
    EXPECT_EQ(o.at("pos").size(), 3u);
    EXPECT_EQ(o.at("rot").size(), 3u);
  }
  bool sawButton = false;
  for (const auto& o : consent) sawButton = sawButton || o.contains("interactable");
  EXPECT_TRUE(sawButton);

  // After the consent the menu is the loaded scene; the dump after the last frame shows it.
  const auto menu = ReadDump(dir / "menu.jsonl");
  ASSERT_FALSE(menu.empty());
  const auto score = FindDumpedByName(menu, "ScoreValueText");
  ASSERT_FALSE(score.is_null());
  EXPECT_EQ(score.at("text"), "0");
  EXPECT_TRUE(score.at("shown").get<bool>());
  std::filesystem::remove_all(dir);
}

TEST(SlantDump, AnUnwritableDumpIsAFailedStep) {
  const auto dir = FreshDir("dump-bad");
  const auto script = WriteFile(dir / "s.txt", "frames 1\ndump /nonexistent-folder/x.jsonl\nframes 1\n");
  const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string()});
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_FALSE(r.ErrorLines().empty()) << r.err;
  EXPECT_NE(r.err.find("script line 2: could not dump the scene"), std::string::npos) << r.err;
  const auto bad = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--frames", "1", "--dump"});
  EXPECT_EQ(bad.status, 2) << bad.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
