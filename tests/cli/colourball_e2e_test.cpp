// The colour-match scenes on the real executable, read back through `dump` and
// `--print-prefs`: the bounce game's field is the same for the same seed, and the colour
// ball's game over records its score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

// The world positions of the platforms a JumpScene run with `seed` lays, in dump order.
std::vector<std::vector<double>> Field(const std::string& seed, const std::string& name) {
  const auto dir = FreshDir("field-" + name);
  const auto script = WriteFile(dir / "s.txt", "frames 2\ndump " + (dir / "field.jsonl").string() + "\n");
  const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", "JumpScene", "--seed", seed,
                           "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
  std::vector<std::vector<double>> field;
  for (const auto& o : ReadDump(dir / "field.jsonl"))
    if (o.at("path") == "Platform") field.push_back(o.at("pos").get<std::vector<double>>());
  std::filesystem::remove_all(dir);
  return field;
}

TEST(SlantColourBall, AFixedSeedLaysTheSameBounceFieldTwice) {
  const auto first = Field("12345", "a");
  const auto second = Field("12345", "b");
  const auto other = Field("54321", "c");
  ASSERT_EQ(first.size(), 200u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  double y = 0;
  for (const auto& p : first) {
    ASSERT_EQ(p.size(), 3u);
    EXPECT_GE(p[0], -3.0);
    EXPECT_LE(p[0], 3.0);
    EXPECT_GE(p[1] - y, 0.2 - 1e-4);
    EXPECT_LE(p[1] - y, 1.5 + 1e-4);
    y = p[1];
  }
}

struct Record {
  const char* name;
  std::string storedBest;  // the store's "bestscore" line before the game, or none
  std::string expectPrefs;
  const char* expectBestLabel;
};

// One tap starts the game; with no more the ball falls into the dead zone below the view.
TEST(SlantColourBall, AGameOverRecordsTheScoreAndShowsThePanel) {
  for (const Record& c : {Record{"first game", "", "score=0\n", "0"},
                          Record{"a best of 5 before", "bestscore=5\n", "bestscore=5\nscore=0\n", "5"}}) {
    SCOPED_TRACE(c.name);
    const auto dir = FreshDir("colour-over");
    std::filesystem::create_directories(dir / "data");
    if (!c.storedBest.empty()) WriteFile(dir / "data" / "prefs.txt", "slant-prefs 1\n" + c.storedBest + "end\n");
    const auto script =
        WriteFile(dir / "s.txt", "frames 2\ndump " + (dir / "before.jsonl").string() +
                                     "\ntap 540 1100\nseconds 4\ndump " + (dir / "over.jsonl").string() + "\n");
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", "ColorScene", "--seed",
                             "3", "--script", script.string(), "--print-prefs"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
    EXPECT_EQ(r.out, c.expectPrefs);

    const auto before = ReadDump(dir / "before.jsonl");
    for (const char* name : {"Player", "GameStartZone", "StartPointObj", "PlayerUpPos", "scoreText", "DeadZone",
                             "ColorChangerSound", "Colors1", "AdmobTop"})
      EXPECT_FALSE(FindDumpedByName(before, name).is_null()) << name;
    EXPECT_EQ(FindDumpedByName(before, "gameoverPannel").at("active"), false);
    const auto zone = FindDumpedByName(before, "GameStartZone");
    EXPECT_TRUE(zone.at("tag") == "Cyan" || zone.at("tag") == "Yellow" || zone.at("tag") == "Magenta" ||
                zone.at("tag") == "Pink")
        << zone.dump();

    const auto over = ReadDump(dir / "over.jsonl");
    EXPECT_EQ(FindDumpedByName(over, "gameoverPannel").at("active"), true);
    EXPECT_EQ(FindDumpedByName(over, "StartPointObj").at("active"), false);
    EXPECT_EQ(FindDumpedByName(over, "GameOverScoreText").at("text"), "0");
    EXPECT_EQ(FindDumpedByName(over, "GameOverBestScoreText").at("text"), c.expectBestLabel);
    std::filesystem::remove_all(dir);
  }
}

// Half a minute of autoplay in each scene: the bots play with the player's own controls
// (taps on the screen, the hold buttons) and get somewhere without the game ending.
TEST(SlantColourBall, AutoplayPlaysBothGames) {
  struct Case {
    const char* scene;
    const char* label;
    int atLeast;
  };
  for (const Case& c : {Case{"ColorScene", "scoreText", 3}, Case{"JumpScene", "heightText", 20}}) {
    SCOPED_TRACE(c.scene);
    const auto dir = FreshDir(std::string("autoplay-") + c.scene);
    const auto dump = dir / "end.jsonl";
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", c.scene, "--seed", "2",
                             "--autoplay", "--frames", "1800", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto objects = ReadDump(dump);
    EXPECT_EQ(FindDumpedByName(objects, "gameoverPannel").at("active"), false);
    const std::string text = FindDumpedByName(objects, c.label).at("text");
    EXPECT_GE(std::stoi(text), c.atLeast) << text;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace slant::testing
