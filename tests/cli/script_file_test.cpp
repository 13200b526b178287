// A script is read only from a regular file of at most kMaxScriptBytes; anything else at
// the path (a folder, a FIFO, a device, a dangling link, a file without read permission)
// is an error, at once, never an empty or endless script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/Script.h"
#include "engine/testing/Unprivileged.h"
#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::cli {
namespace {

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::FreshDir(std::string("script-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::permissions(dir, fs::perms::all);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ScriptFileTest, ARegularFileIsReadAndParsedLineByLine) {
  const auto file = testing::WriteFile(dir / "s.txt", "frames 2\r\npress agreeBtn1\nquit");
  const ScriptParse r = LoadScript(file);
  ASSERT_EQ(r.status.why(), "");
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[1].text, "agreeBtn1");
  EXPECT_EQ(r.commands[2].line, 3);
}

TEST_F(ScriptFileTest, AnythingButARegularFileWithinTheBoundIsAnError) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  {
    std::ofstream big(dir / "big.txt", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kMaxScriptBytes));
    big << '\n';  // one byte past the bound
  }
  const struct {
    fs::path path;
    const char* problem;
  } cases[] = {
      {dir / "folder", "is a folder"},         {dir / "fifo", "is a FIFO"},
      {"/dev/zero", "is a character device"},  {dir / "dangling", "is a link that leads nowhere"},
      {dir / "missing.txt", "does not exist"}, {dir / "big.txt", "is larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    const ScriptParse r = LoadScript(c.path);
    EXPECT_NE(r.status.why().find(c.problem), std::string::npos) << c.path << ": " << r.status.why();
    EXPECT_TRUE(r.commands.empty());
  }
  const auto locked = testing::WriteFile(dir / "locked.txt", "frames 1\n");
  ::chmod(locked.c_str(), 0);
  EXPECT_EQ(testing::RunUnprivileged([&] {
              const ScriptParse r = LoadScript(locked);
              return r.status.why().find("Permission denied") != std::string::npos && r.commands.empty() ? 0 : 1;
            }),
            0);
}

// The executable stops with exit status 2 and a message naming the script, before any
// frame runs or anything is stored.
TEST_F(ScriptFileTest, TheExecutableRefusesThemWithExitStatusTwo) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  for (const fs::path& script : {dir / "folder", dir / "fifo", fs::path("/dev/zero"), dir / "dangling"}) {
    const auto data = dir / "data";
    const auto r = testing::RunSlant({"--headless", "--data-dir", data.string(), "--script", script.string()});
    EXPECT_EQ(r.status, 2) << script << ": " << r.err;
    EXPECT_NE(r.err.find(script.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data / "prefs.txt")) << script;
  }
}

// An out-of-range number stops the executable like any bad line.
TEST_F(ScriptFileTest, AnOutOfRangeNumberStopsTheExecutableWithExitStatusTwo) {
  const auto script = testing::WriteFile(dir / "s.txt", "frames 2\nseconds 1e30\n");
  const auto data = dir / "data";
  const auto r = testing::RunSlant({"--headless", "--data-dir", data.string(), "--script", script.string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(data / "prefs.txt"));
  EXPECT_EQ(testing::RunSlant({"--headless", "--frames", "100000001"}).status, 2);
}

// Script text reaches the terminal escaped: an ESC in a bad line cannot clear it.
TEST_F(ScriptFileTest, ABadLineIsQuotedWithItsControlCharactersEscaped) {
  const auto script = testing::WriteFile(dir / "s.txt", "\x1b[2J\x1b[Hjump\n");
  const auto r = testing::RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\\x1b[2J\\x1b[Hjump"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace slant::cli
