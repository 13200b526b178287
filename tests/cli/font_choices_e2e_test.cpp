// The faces fontconfig chose are kept in the data folder, and a returning player's start
// that takes them from there draws its first screen exactly as the first start did; a
// damaged file is logged, the faces are looked up again, and the file is whole again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::testing {
namespace {

SlantRun Menu(const fs::path& dir, const fs::path& shot) {
  return RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--scene", "MainScene", "--seed", "7",
                   "--frames", "2", "--screenshot", shot.string()});
}

int FontLines(const SlantRun& r) {
  int n = 0;
  for (const std::string& line : r.InfoLines())
    if (line.find("font") != std::string::npos) ++n;
  return n;
}

TEST(SlantFontChoices, AReturningStartDrawsWithTheKeptFaces) {
  const fs::path dir = FreshDir("font-choices");
  const fs::path choices = dir / "data" / "font-choices.txt";
  const SlantRun first = Menu(dir, dir / "first.png");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string kept = ReadFile(choices);
  ASSERT_EQ(kept.rfind("slant-font-choices 1\n", 0), 0u) << kept;
  EXPECT_NE(kept.find("family Noto Sans|en|"), std::string::npos) << kept;
  EXPECT_EQ(FontLines(first), 0) << first.err;

  const SlantRun again = Menu(dir, dir / "again.png");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(FontLines(again), 0) << again.err;
  EXPECT_EQ(ReadFile(choices), kept) << "nothing new was looked up";
  EXPECT_EQ(ReadFile(dir / "again.png"), ReadFile(dir / "first.png"));

  WriteFile(choices, "slant-font-choices 1\nstamp\tsomething else\nend\n");
  const SlantRun damaged = Menu(dir, dir / "damaged.png");
  ASSERT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_EQ(FontLines(damaged), 1) << damaged.err;
  EXPECT_EQ(ReadFile(choices), kept);
  EXPECT_EQ(ReadFile(dir / "damaged.png"), ReadFile(dir / "first.png"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
