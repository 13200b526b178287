// The preference store: reads, writes, durability, set-aside of unreadable files, failed
// saves, and atomic replacement under a crash at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace fs = std::filesystem;

namespace slant {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("slant-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.txt";
  }
  void TearDown() override {
    ::chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir, file;
  LogCapture log;
};

TEST_F(StoreTest, WritesAreSeenAtOnceAndDurableOnlyAfterSave) {
  PrefStore a(file);
  a.Load();
  EXPECT_EQ(a.GetInt("bestscore"), 0);
  EXPECT_EQ(a.GetInt("SoundCheck", 7), 7);
  EXPECT_FALSE(a.HasKey("score"));
  a.SetInt("score", 12);
  a.SetInt("odd key=with%signs\n", -5);
  EXPECT_EQ(a.GetInt("score"), 12);
  EXPECT_EQ(a.GetInt("score", 99), 12);
  {
    PrefStore before(file);
    before.Load();
    EXPECT_FALSE(before.HasKey("score")) << "not durable before a save";
  }
  ASSERT_TRUE(a.Save());
  PrefStore b(file);
  b.Load();
  EXPECT_EQ(b.GetInt("score"), 12);
  EXPECT_EQ(b.GetInt("odd key=with%signs\n"), -5);
  EXPECT_EQ(b.Entries().size(), 2u);
}

TEST_F(StoreTest, ExtremeValuesRoundTrip) {
  PrefStore a(file);
  a.SetInt("min", INT32_MIN);
  a.SetInt("max", INT32_MAX);
  ASSERT_TRUE(a.Save());
  PrefStore b(file);
  b.Load();
  EXPECT_EQ(b.GetInt("min"), INT32_MIN);
  EXPECT_EQ(b.GetInt("max"), INT32_MAX);
}

TEST_F(StoreTest, UnreadableFileIsSetAsideLoggedAndTheStoreStartsEmpty) {
  for (const char* junk : {"garbage\n", "slant-prefs 1\nscore=12\n", "slant-prefs 1\nscore=abc\nend\n",
                           "slant-prefs 1\nscore=99999999999\nend\n", ""}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file, std::ios::binary) << junk;
    log.Clear();
    PrefStore s(file);
    EXPECT_FALSE(s.Load()) << junk;
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_TRUE(log.HasErrorContaining("unreadable")) << junk;
    EXPECT_FALSE(fs::exists(file));
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir)) {
      EXPECT_NE(e.path().filename().string().find("prefs.txt.corrupt-"), std::string::npos);
      EXPECT_EQ(Read(e.path()), junk) << "the unreadable file is kept as it was";
      ++kept;
    }
    EXPECT_EQ(kept, 1);
  }
}

TEST_F(StoreTest, FailedSaveIsLoggedKeepsTheOldFileAndTheWritesPending) {
  PrefStore s(file);
  s.SetInt("bestscore", 10);
  ASSERT_TRUE(s.Save());
  const std::string old = Read(file);
  // A folder in the temporary file's place makes the write fail, even for root.
  fs::path tmp = file;
  tmp += ".tmp";
  fs::create_directory(tmp);
  s.SetInt("bestscore", 20);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.HasErrorContaining("could not save preferences"));
  EXPECT_EQ(Read(file), old);
  EXPECT_TRUE(s.dirty());
  fs::remove(tmp);
  EXPECT_TRUE(s.Save());
  PrefStore again(file);
  again.Load();
  EXPECT_EQ(again.GetInt("bestscore"), 20);
}

TEST_F(StoreTest, FailedSaveIntoAMissingPlaceIsLoggedEvenAsRoot) {
  // A file where the folder should be makes every save fail, whoever runs the test.
  std::ofstream(dir / "blocker") << "x";
  PrefStore s(dir / "blocker" / "prefs.txt");
  s.SetInt("score", 1);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.HasErrorContaining("could not save preferences"));
  EXPECT_EQ(s.GetInt("score"), 1);
}

// A child process saves ever larger values as fast as it can; the parent kills it at a
// random moment and reopens the store. Whatever the moment, the store is whole and holds
// a value the child had saved (or none yet).
TEST_F(StoreTest, KillDuringRepeatedSavesLeavesTheOldOrTheNewStoreNeverATornOne) {
  std::mt19937 rng(12345);
  int lastSeen = -1;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Debug::SetSink([](LogLevel, std::string_view) {});
      PrefStore s(file);
      s.Load();
      int v = s.GetInt("counter");
      for (;;) {
        ++v;
        s.SetInt("counter", v);
        s.SetInt("mirror", -v);
        for (int k = 0; k < 20; ++k) s.SetInt("padding" + std::to_string(k), v * k);
        s.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    PrefStore reopened(file);
    ASSERT_TRUE(reopened.Load()) << "round " << round << ": torn store";
    if (!reopened.HasKey("counter")) continue;
    const int v = reopened.GetInt("counter");
    EXPECT_EQ(reopened.GetInt("mirror"), -v);
    EXPECT_EQ(reopened.GetInt("padding19"), v * 19);
    EXPECT_GE(v, lastSeen) << "a saved value was lost";
    lastSeen = v;
  }
  EXPECT_GT(lastSeen, 0) << "the child never completed a save";
}

TEST(StoreFormat, ParseRejectsAnythingButAWholeStore) {
  std::map<std::string, std::int32_t, std::less<>> out;
  EXPECT_TRUE(PrefStore::Parse("slant-prefs 1\nend\n", out));
  EXPECT_TRUE(PrefStore::Parse("slant-prefs 1\na=1\nb=-2\nend\n", out));
  EXPECT_EQ(out.size(), 2u);
  for (const char* bad : {"slant-prefs 1\na=1\nend", "slant-prefs 1\na=1\nend\nx", "slant-prefs 2\nend\n",
                          "slant-prefs 1\na\nend\n", "slant-prefs 1\na=\nend\n", "slant-prefs 1\na=1x\nend\n",
                          "slant-prefs 1\n%ZZ=1\nend\n", "slant-prefs 1\n%4=1\nend\n"})
    EXPECT_FALSE(PrefStore::Parse(bad, out)) << bad;
}

}  // namespace
}  // namespace slant
