// The bounce game, the colour ball and the joystick room as a new player meets them, on
// the real executable: the bounce ball never comes to rest and its climb has no end, the
// room's walls hold the character, and the back key leaves each scene for the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

namespace fs = std::filesystem;

// Eighty seconds of autoplay, a dump every second. Seeds 3 and 4 are the runs whose ball
// once came to rest on a platform it reached at the top of a jump (seed 4 within twelve
// seconds, seed 3 at 114 m); the laid field ends near 170 m.
TEST(SlantBounce, TheBallNeverComesToRestAndTheClimbGoesPastTheLaidField) {
  for (const char* seed : {"3", "4"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    const auto dir = FreshDir(std::string("bounce-") + seed);
    std::string script;
    for (int second = 0; second < 80; ++second)
      script += "frames 60\ndump " + (dir / (std::to_string(second) + ".jsonl")).string() + "\n";
    const auto file = WriteFile(dir / "s.txt", script);
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", "JumpScene", "--seed",
                             seed, "--autoplay", "--script", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
    double last = -1e9;
    int still = 0, platforms = 0;
    std::string height;
    for (int second = 0; second < 80; ++second) {
      platforms = 0;
      double y = 0;
      for (const auto& o : ReadDump(dir / (std::to_string(second) + ".jsonl"))) {
        if (o.at("name") == "Platform") ++platforms;
        if (o.at("name") == "Player") y = o.at("pos")[1].get<double>();
        if (o.at("name") == "heightText") height = o.at("text").get<std::string>();
        if (o.at("name") == "gameoverPannel") {
          EXPECT_FALSE(o.at("active").get<bool>()) << "second " << second;
        }
      }
      if (std::fabs(y - last) < 1e-3) ++still;
      last = y;
    }
    EXPECT_EQ(still, 0) << "the ball stood still for a second";
    EXPECT_EQ(platforms, 200) << "platforms are moved up, not added";
    EXPECT_GT(std::stoi(height), 200) << height;
    fs::remove_all(dir);
  }
}

// Dragging right walks the character to the side wall, where it stops: still in the
// room, still on stage 1.
TEST(SlantJoystickRoom, TheWallsHoldTheCharacter) {
  const auto dir = FreshDir("room-walls");
  const auto dump = dir / "end.jsonl";
  const auto file =
      WriteFile(dir / "s.txt", "frames 2\ndown 540 960\ndrag 840 960\nframes 300\ndump " + dump.string() + "\nup\n");
  const auto r = RunSlant(
      {"--headless", "--data-dir", (dir / "data").string(), "--scene", "JoystickScene", "--script", file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto objects = ReadDump(dump);
  const auto player = FindDumpedByName(objects, "Player");
  ASSERT_FALSE(player.is_null());
  EXPECT_NEAR(player.at("pos")[0].get<double>(), 4.0, 1e-3) << "at the right wall's face";
  EXPECT_EQ(FindDumpedByName(objects, "StageNumText").at("text"), "STAGE 1");
  fs::remove_all(dir);
}

// As an Android phone, the back key in each scene opens the menu.
TEST(SlantColourScenes, TheBackKeyLeavesEachSceneForTheMenu) {
  for (const char* scene : {"ColorScene", "JumpScene", "JoystickScene"}) {
    SCOPED_TRACE(scene);
    const auto dir = FreshDir(std::string("back-") + scene);
    const auto dump = dir / "end.jsonl";
    const auto file = WriteFile(dir / "s.txt", "frames 3\nback\nframes 3\ndump " + dump.string() + "\n");
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--platform", "android", "--scene",
                             scene, "--script", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
    const auto objects = ReadDump(dump);
    EXPECT_FALSE(FindDumpedByName(objects, "GameTitleText").is_null()) << "the menu is on screen";
    EXPECT_TRUE(FindDumpedByName(objects, "Player").is_null()) << "the scene is gone";
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace slant::testing
