// The real executable: a finger put down anywhere on the play field turns the runner, and
// the very next frame's dump shows it turned, before the finger lifts.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

// The shown flag of the object at `path` in a dump.
bool Shown(const std::string& dump, const std::string& path) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["path"] == path) return j["shown"].get<bool>();
  }
  ADD_FAILURE() << "no object " << path;
  return false;
}

TEST(SlantTurnOnTouch, ADownAnywhereOnTheFieldTurnsTheRunnerInThatFrame) {
  // Below the score, the middle, over the control on show, over the hidden one, the far
  // corners: each down turns the runner the other way.
  const std::vector<std::pair<int, int>> points = {{540, 440},  {540, 1000}, {930, 1700},
                                                   {150, 1700}, {8, 1912},   {1072, 1912}};
  const auto dir = FreshDir("turn-on-touch");
  std::string script = "frames 3\n";
  for (std::size_t i = 0; i < points.size(); ++i) {
    script += "down " + std::to_string(points[i].first) + " " + std::to_string(points[i].second) + "\n";
    script += "dump " + (dir / ("down" + std::to_string(i) + ".jsonl")).string() + "\nup\n";
  }
  const auto file = WriteFile(dir / "s.txt", script);
  const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", "GameScene", "--seed", "3",
                           "--script", file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  bool right = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    right = !right;
    SCOPED_TRACE("down at " + std::to_string(points[i].first) + " " + std::to_string(points[i].second));
    const std::string dump = ReadFile(dir / ("down" + std::to_string(i) + ".jsonl"));
    EXPECT_EQ(Shown(dump, "Player/PlayerRightObj"), right);
    EXPECT_EQ(Shown(dump, "Player/PlayerLeftObj"), !right);
    EXPECT_EQ(Shown(dump, "Canvas/RightButton"), !right);
    EXPECT_EQ(Shown(dump, "Canvas/LeftButton"), right);
  }
  EXPECT_NE(r.err.find("game over: no"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
