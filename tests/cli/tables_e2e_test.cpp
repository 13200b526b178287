// The executable's table tools: --dump-table prints a table as JSON lines, and
// --check-resources checks a resource folder, with the exit statuses scripts rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

const std::string kFixtures = std::string(SLANT_SOURCE_DIR) + "/tests/localisation/fixtures";

TEST(SlantTables, DumpTablePrintsOneJsonObjectPerRowInHeaderOrder) {
  const auto dir = FreshDir("dump");
  const auto csv = WriteFile(dir / "t.csv", "en,fr\nYes,Oui\r\n\n,skipped\n\"Hello, world\",42\nNaN,-1.5\n");
  const auto r = RunSlant({"--dump-table", csv.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"en\": {\"text\": \"Yes\"}, \"fr\": {\"text\": \"Oui\"}}\n"
            "{\"en\": {\"text\": \"Hello, world\"}, \"fr\": {\"int\": 42}}\n"
            "{\"en\": {\"real\": \"NaN\"}, \"fr\": {\"real\": -1.5}}\n");
  const auto missing = RunSlant({"--dump-table", (dir / "none.csv").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
  std::filesystem::remove_all(dir);
}

// Only a regular file is dumped: /dev/zero and a folder fail at once with exit status 2.
TEST(SlantTables, DumpTableRefusesWhatIsNotARegularFile) {
  const auto dir = FreshDir("dump-special");
  for (const std::string& path : {std::string("/dev/zero"), dir.string()}) {
    const auto r = RunSlant({"--dump-table", path});
    EXPECT_EQ(r.status, 2) << path << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("not a file"), std::string::npos) << r.err;
  }
  std::filesystem::remove_all(dir);
}

// A table within the byte bound but past a bound on its shape (here 8 M one-cell rows) is
// refused with exit status 2 and a message naming the bound, before it costs any memory.
TEST(SlantTables, DumpTableRefusesATablePastABoundOnItsShape) {
  const auto dir = FreshDir("dump-shape");
  std::string rows = "en\n";
  while (rows.size() < 16 * 1024 * 1024 - 2) rows += "a\n";
  const auto csv = WriteFile(dir / "rows.csv", rows);
  const auto r = RunSlant({"--dump-table", csv.string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("has more than 4096 rows"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

TEST(SlantTables, CheckResourcesPassesAGoodFolderAndNamesEveryProblemInABadOne) {
  const auto good = RunSlant({"--check-resources", "--resources", kFixtures + "/resources-good"});
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  const auto bad = RunSlant({"--check-resources", "--resources", kFixtures + "/resources-broken"});
  EXPECT_EQ(bad.status, 1) << bad.out << bad.err;
  EXPECT_NE(bad.out.find("expp"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("localgameplay"), std::string::npos) << bad.out;
  const auto none = RunSlant({"--check-resources", "--resources", "/nonexistent-slant-folder"});
  EXPECT_EQ(none.status, 2);
}

// The tables the game ships pass, from the game's own resource folder (no --resources).
TEST(SlantTables, CheckResourcesPassesTheShippedTables) {
  const auto r = RunSlant({"--check-resources"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Rows are only ever appended; the counts are the shipped files' lines after the header.
  const auto rows = [](const char* name) {
    std::ifstream in(std::string(SLANT_RESOURCE_DIR) + "/" + name + ".csv", std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return std::to_string(lines - 1);
  };
  EXPECT_EQ(r.out, "check-resources: expp (" + rows("expp") + " rows) and localgameplay (" + rows("localgameplay") +
                       " rows) hold every used text in all 30 languages\n");
}

TEST(SlantTables, CheckResourcesFailsATableWithoutItsKeyColumn) {
  const auto r = RunSlant({"--check-resources", "--resources", kFixtures + "/resources-unkeyed"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("expp: header (line 1), column \"key\": missing"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace slant::testing
