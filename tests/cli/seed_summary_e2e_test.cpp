// The run summary line on the real executable: the seed every launch starts from (a new
// one without --seed, so every launch is a new game; the same one replays a run), and the
// menu's numbers as the store holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::testing {
namespace {

// The seed the summary line names.
std::string SeedOf(const SlantRun& r) {
  const auto at = r.err.find(" frames with seed ");
  if (at == std::string::npos) return {};
  const auto from = at + std::string(" frames with seed ").size();
  return r.err.substr(from, r.err.find(',', from) - from);
}

// The bounce game lays its platform field from the shared generator; its dump after two
// frames shows where every platform went.
struct Launch {
  SlantRun run;
  std::string dump;
};
Launch LaunchJump(const fs::path& dir, const std::string& name, const std::vector<std::string>& extra) {
  const auto dump = dir / (name + ".jsonl");
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(),
                                   "--scene",    "JumpScene",  "--frames",
                                   "2",          "--dump",     dump.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Launch l;
  l.run = RunSlant(args);
  l.dump = ReadFile(dump);
  return l;
}

TEST(SlantSeed, EveryLaunchIsANewGameAndItsSeedReplaysIt) {
  const auto dir = FreshDir("seed");
  const Launch a = LaunchJump(dir, "a", {}), b = LaunchJump(dir, "b", {});
  ASSERT_EQ(a.run.status, 0) << a.run.err;
  ASSERT_EQ(b.run.status, 0) << b.run.err;
  ASSERT_FALSE(SeedOf(a.run).empty()) << a.run.err;
  EXPECT_NE(SeedOf(a.run), SeedOf(b.run));
  EXPECT_NE(a.dump, b.dump) << "two launches without --seed lay different fields";

  const Launch replay = LaunchJump(dir, "replay", {"--seed", SeedOf(a.run)});
  EXPECT_EQ(SeedOf(replay.run), SeedOf(a.run));
  EXPECT_EQ(replay.dump, a.dump) << "the seed in the summary replays the run";
  const Launch c = LaunchJump(dir, "c", {"--seed", "7"}), d = LaunchJump(dir, "d", {"--seed", "7"});
  EXPECT_EQ(SeedOf(c.run), "7");
  EXPECT_EQ(c.dump, d.dump);
  EXPECT_FALSE(c.dump.empty());
  fs::remove_all(dir);
}

// On the very frame the menu loads its labels still show what the scene placed; the
// summary tells what the store holds.
TEST(SlantSummary, TheMenuLineShowsWhatTheStoreHolds) {
  const auto dir = FreshDir("summary");
  fs::create_directories(dir / "data");
  WriteFile(dir / "data" / "prefs.txt",
            "slant-prefs 1\nAgreeSceneCheck=1\nSoundCheck=0\nbestscore=30\nscore=12\nend\n");
  for (const char* frames : {"1", "5"}) {
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--frames", frames});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ending in MainScene: last score 12, best 30, sound off\n"), std::string::npos)
        << frames << ": " << r.err;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
