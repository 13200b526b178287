// The play scene on the real executable: an unsteered runner hits the wall, the game-over
// panel takes over, and restarting makes the result durable before the new game begins,
// even if the app then dies without any further save.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

TEST(SlantPlay, AHitEndsTheGameAndARestartMakesTheResultDurable) {
  const auto dir = FreshDir("play");
  const auto data = (dir / "data").string();
  // Nobody steers: the runner slides left into the wall within a few seconds.
  const auto hit = WriteFile(dir / "hit.txt", "seconds 6\n");
  const auto over = RunSlant({"--headless", "--data-dir", data, "--scene", "GameScene", "--script", hit.string()});
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_NE(over.err.find("game over: yes"), std::string::npos) << over.err;

  // The same, then the restart button on the game-over panel, then a crash: only the save
  // that the restarted game requests at its start can have kept the result.
  const auto restart = WriteFile(dir / "restart.txt", "seconds 6\npress ReStartButton\nframes 3\nkill\n");
  const auto killed =
      RunSlant({"--headless", "--data-dir", data, "--scene", "GameScene", "--script", restart.string()});
  EXPECT_EQ(killed.status, 137) << killed.err;
  const auto prefs = RunSlant({"--headless", "--data-dir", data, "--frames", "1", "--print-prefs"});
  ASSERT_EQ(prefs.status, 0) << prefs.err;
  EXPECT_NE(prefs.out.find("score=1\n"), std::string::npos) << prefs.out;
  EXPECT_NE(prefs.out.find("bestscore=1\n"), std::string::npos) << prefs.out;

  // Without the restart, the crash loses the unsaved result.
  const auto fresh = (dir / "fresh").string();
  const auto lost = WriteFile(dir / "lost.txt", "seconds 6\nkill\n");
  EXPECT_EQ(RunSlant({"--headless", "--data-dir", fresh, "--scene", "GameScene", "--script", lost.string()}).status,
            137);
  const auto none = RunSlant({"--headless", "--data-dir", fresh, "--frames", "1", "--print-prefs"});
  EXPECT_EQ(none.out.find("score="), std::string::npos) << none.out;
  std::filesystem::remove_all(dir);
}

TEST(SlantPlay, AutoplayOutlastsTheUnsteeredRunner) {
  const auto dir = FreshDir("autoplay");
  const auto r = RunSlant({"--headless", "--data-dir", dir.string(), "--scene", "GameScene", "--autoplay", "--frames",
                           "600", "--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("score 10.0"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("game over: no"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
