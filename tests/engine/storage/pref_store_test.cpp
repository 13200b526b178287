// The preference store: reads, writes, durability, set-aside of unreadable files and of
// special files at its name, stores that cannot be read, failed saves, planted links, and
// atomic replacement under a crash at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Unprivileged.h"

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
  // The names in the folder besides the store itself, sorted.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path() != file) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

// New keys take entries the store made ahead while it has them, and ordinary ones after:
// either way every key reads back, sorted, and survives a save, across a Load too.
TEST_F(StoreTest, ManyNewKeysShortAndLongAreKeptAlike) {
  PrefStore a(file);
  std::vector<std::pair<std::string, std::int32_t>> want;
  for (int i = 0; i < 20; ++i) {
    const std::string key = (i % 3 == 0 ? std::string(40, 'k') : std::string("key")) + std::to_string(i);
    a.SetInt(key, i * 7 - 30);
    want.emplace_back(key, i * 7 - 30);
  }
  a.SetInt("key1", 5);  // a second write keeps one entry
  std::find_if(want.begin(), want.end(), [](const auto& e) { return e.first == "key1"; })->second = 5;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(a.Entries(), want);
  ASSERT_TRUE(a.Save());
  PrefStore b(file);
  b.Load();
  b.SetInt("after load", 1);
  want.emplace_back("after load", 1);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(b.Entries(), want);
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
  // In a child whose files may not grow past 16 bytes the write fails, even for root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &small);
    LogCapture childLog;
    s.SetInt("bestscore", 20);
    const bool saved = s.Save();
    ::_exit(saved ? 1 : !childLog.HasErrorContaining("could not save preferences") ? 2 : !s.dirty() ? 3 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(file), old);
  EXPECT_EQ(Others(), std::vector<std::string>{}) << "the failed save's temporary file is removed";
  s.SetInt("bestscore", 20);
  EXPECT_TRUE(s.Save());
  PrefStore again(file);
  again.Load();
  EXPECT_EQ(again.GetInt("bestscore"), 20);
}

// Whoever can write the data folder may plant a link where an older build put its
// temporary file; the save never writes through it, nor through one at any other name.
TEST_F(StoreTest, SaveNeverWritesThroughALinkPlantedInTheFolder) {
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "the player's own file";
  fs::create_symlink(victim, dir / "prefs.txt.tmp");
  PrefStore s(file);
  s.Load();
  s.SetInt("bestscore", 3);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Read(victim), "the player's own file");
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.txt.tmp"));
  EXPECT_EQ(Others(), (std::vector<std::string>{"prefs.txt.tmp", "victim.txt"}));
  PrefStore again(file);
  again.Load();
  EXPECT_EQ(again.GetInt("bestscore"), 3);
}

// Whatever sits at the store's name that is not a regular file of a sane size is set aside
// like a corrupt store, at once (a FIFO does not block the start, /dev/zero is not read to
// the end), and the next save writes a fresh store.
TEST_F(StoreTest, SpecialFilesAtTheStoresNameAreSetAsideWithoutBlocking) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a character device"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); },
       "is a link that leads nowhere"},
      {"larger than 1 MiB",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "slant-prefs 1\n" << std::string(kMaxStoreBytes, 'x') << "=1\nend\n";
       },
       "is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(file);
    log.Clear();
    PrefStore s(file);
    EXPECT_FALSE(s.Load());
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_TRUE(log.HasErrorContaining(c.problem));
    EXPECT_TRUE(log.HasErrorContaining("kept it as"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    const auto others = Others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].rfind("prefs.txt.corrupt-", 0), 0u) << others[0];
    s.SetInt("score", 5);
    EXPECT_TRUE(s.Save());
    PrefStore again(file);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("score"), 5);
  }
}

// A store that is there but cannot be read (no permission, no file handle left) is not
// corrupt: it stays where it is, untouched, and this run plays from defaults in memory
// without saving over it. Each case runs in a child without root's powers.
TEST_F(StoreTest, AStoreThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
  const std::string stored = "slant-prefs 1\nAgreeSceneCheck=1\nbestscore=321\nend\n";
  const struct {
    const char* name;
    mode_t mode;                    // the store's permissions
    std::function<void()> breakIt;  // runs in the child before the store is opened
    const char* problem;
  } cases[] = {
      {"no read permission", 0200, [] {}, "Permission denied"},
      {"no file handles left", 0644,
       [] {
         const rlimit none{3, 3};
         ::setrlimit(RLIMIT_NOFILE, &none);
       },
       "Too many open files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);  // the unprivileged child may write here
    std::ofstream(file, std::ios::binary) << stored;
    ::chmod(file.c_str(), c.mode);
    const int status = testing::RunUnprivileged([&] {
      LogCapture childLog;
      c.breakIt();
      PrefStore s(file);
      if (s.Load()) return 1;
      if (s.HasKey("bestscore")) return 2;
      if (!childLog.HasErrorContaining(c.problem) || !childLog.HasErrorContaining("left it in place")) return 3;
      s.SetInt("bestscore", 7);
      if (s.GetInt("bestscore") != 7) return 4;  // play goes on in memory
      if (s.Save()) return 5;
      if (!childLog.HasErrorContaining("not saved")) return 6;
      return 0;
    });
    EXPECT_EQ(status, 0);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(Read(file), stored);
    EXPECT_EQ(Others(), std::vector<std::string>{}) << "nothing set aside, no temporary file left";
  }
}

// Temporary files left by a killed save (their writer is gone) are cleared at the next
// start; the files of a writer that still runs, and everything else, stay.
TEST_F(StoreTest, StaleTemporaryFilesOfAKilledSaveAreClearedAtLoad) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = "prefs.txt.tmp-" + std::to_string(gone) + "-Ab3dE9";
  const std::string alive = "prefs.txt.tmp-" + std::to_string(::getpid()) + "-Ab3dE9";
  for (const std::string& name : {dead, alive, std::string("prefs.txt.tmp-") + std::to_string(gone) + "-x",
                                  std::string("other.txt.tmp-") + std::to_string(gone) + "-Ab3dE9"})
    std::ofstream(dir / name) << "slant-prefs 1\n";
  const std::string deadLink = "prefs.txt.tmp-" + std::to_string(gone) + "-Zz0099";
  fs::create_symlink(dir / "victim", dir / deadLink);
  std::ofstream(dir / "victim") << "mine";
  PrefStore s(file);
  EXPECT_TRUE(s.Load());
  auto others = Others();
  EXPECT_EQ(std::count(others.begin(), others.end(), dead), 0) << "the dead writer's file is gone";
  EXPECT_EQ(std::count(others.begin(), others.end(), alive), 1);
  EXPECT_EQ(others.size(), 5u) << "only the dead writer's regular file went";
  EXPECT_EQ(Read(dir / "victim"), "mine");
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

// The saver never writes what the loader refuses: a store just under the bound that one
// more key would push past it is not saved; the old file stays and loads as it was.
TEST_F(StoreTest, AStoreThatWouldOutgrowTheBoundIsNotSavedAndTheOldOneStays) {
  const std::string overhead = PrefStore::Serialize({{"", 1}});  // header, "=1", footer
  const std::string key(kMaxStoreBytes - 4 - overhead.size(), 'k');
  const std::string old = PrefStore::Serialize({{key, 1}});
  ASSERT_EQ(old.size(), kMaxStoreBytes - 4);
  std::ofstream(file, std::ios::binary) << old;
  PrefStore s(file);
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.GetInt(key), 1);
  s.SetInt("bestscore", 30);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.HasErrorContaining("more than the 1 MiB a store may hold"));
  EXPECT_TRUE(s.dirty()) << "the write stays pending";
  EXPECT_EQ(Read(file), old);
  EXPECT_EQ(Others(), std::vector<std::string>{});
  PrefStore again(file);
  EXPECT_TRUE(again.Load()) << "the next start reads the store";
  EXPECT_EQ(again.GetInt(key), 1);
  // Exactly at the bound is written and read back.
  PrefStore full(file);
  ASSERT_TRUE(full.Load());
  full.SetInt(key, 12345);  // "1" becomes "12345": four bytes more, the bound exactly
  EXPECT_TRUE(full.Save());
  EXPECT_EQ(fs::file_size(file), kMaxStoreBytes);
  PrefStore reread(file);
  EXPECT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt(key), 12345);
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
    const auto left = Others();
    EXPECT_EQ(left, std::vector<std::string>{}) << "round " << round << ": the killed save's temporary file stays";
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
