// Going to the background on the real executable: a run pauses and stays paused after
// coming back, and whatever was waiting to be saved is on disk before the app can die.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

TEST(SlantBackground, ARunPausesAndStaysPausedAfterComingBack) {
  const auto dir = FreshDir("background");
  const auto dump = dir / "paused.jsonl";
  const auto script = WriteFile(
      dir / "s.txt", "seconds 0.5\nbackground\nframes 30\nforeground\nseconds 3\ndump " + dump.string() + "\n");
  const auto r = RunSlant(
      {"--headless", "--data-dir", (dir / "data").string(), "--scene", "GameScene", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("game over: no"), std::string::npos) << r.err;
  const auto objects = ReadDump(dump);
  const auto pause = FindDumpedByName(objects, "StopObj");
  ASSERT_FALSE(pause.is_null());
  EXPECT_TRUE(pause.at("shown").get<bool>());
  // Half a second of play and not a tick more while away or after coming back.
  const auto score = FindDumpedByName(objects, "socreText");
  ASSERT_FALSE(score.is_null());
  EXPECT_EQ(score.at("text"), "0.5");
  std::filesystem::remove_all(dir);
}

TEST(SlantBackground, WhatWasPendingIsSavedBeforeACrash) {
  const auto dir = FreshDir("background-kill");
  const auto data = (dir / "data").string();
  // An unsteered runner hits the wall: the result is written but not yet saved.
  const auto script = WriteFile(dir / "s.txt", "seconds 6\nbackground\nkill\n");
  EXPECT_EQ(RunSlant({"--headless", "--data-dir", data, "--scene", "GameScene", "--script", script.string()}).status,
            137);
  const auto prefs = RunSlant({"--headless", "--data-dir", data, "--frames", "1", "--print-prefs"});
  EXPECT_NE(prefs.out.find("score=1\n"), std::string::npos) << prefs.out;
  EXPECT_NE(prefs.out.find("bestscore=1\n"), std::string::npos) << prefs.out;
  std::filesystem::remove_all(dir);
}

TEST(SlantBackground, AFinishedGameIsLeftAsItIs) {
  const auto dir = FreshDir("background-over");
  const auto dump = dir / "over.jsonl";
  const auto script =
      WriteFile(dir / "s.txt", "seconds 6\nbackground\nforeground\nframes 5\ndump " + dump.string() + "\n");
  const auto r = RunSlant(
      {"--headless", "--data-dir", (dir / "data").string(), "--scene", "GameScene", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto objects = ReadDump(dump);
  EXPECT_TRUE(FindDumpedByName(objects, "gameoverPannel").at("shown").get<bool>());
  EXPECT_FALSE(FindDumpedByName(objects, "StopObj").at("shown").get<bool>());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
