// What the executable writes and how it ends, under hostile conditions: screenshots and
// dumps replace only a regular file (or nothing), atomically, in a folder that exists; a
// write that fails leaves what was there; a closed standard error or a closed terminal
// never costs a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::testing {
namespace {

struct Hostile {
  std::optional<rlim_t> fileSizeLimit;  // writes past this many bytes fail (EFBIG)
  bool stderrClosedPipe = false;        // standard error is a pipe nobody reads
  int timeoutSeconds = 60;              // then the run is killed (status 128 + 9)
};

// Runs slant as RunSlant does, under the conditions of `how`.
SlantRun RunHostile(const std::vector<std::string>& args, const Hostile& how) {
  const auto io = FreshDir("hostile-io");
  const auto errPath = io / "err.txt";
  std::vector<std::string> all = {SLANT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  int pipeFds[2] = {-1, -1};
  if (how.stderrClosedPipe && ::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = how.stderrClosedPipe ? pipeFds[1] : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (how.stderrClosedPipe) ::close(pipeFds[0]);
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
    if (how.fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      const rlimit limit{*how.fileSizeLimit, *how.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(SLANT_BINARY, argv.data());
    ::_exit(127);
  }
  if (how.stderrClosedPipe) {
    ::close(pipeFds[0]);  // nobody reads: the first log line meets a closed pipe
    ::close(pipeFds[1]);
  }
  SlantRun r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(how.timeoutSeconds);
  int st = 0;
  while (::waitpid(pid, &st, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &st, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.err = ReadFile(errPath);
  fs::remove_all(io);
  return r;
}

// A data folder whose store has the consent, so a run starts in the menu.
fs::path ConsentedData(const fs::path& dir) {
  const auto data = dir / "data";
  fs::create_directories(data);
  WriteFile(data / "prefs.txt", "slant-prefs 1\nAgreeSceneCheck=1\nSoundCheck=1\nbestscore=30\nend\n");
  return data;
}

// The names in `dir`, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// On a full disk (here: files may not grow past 4 KiB) a screenshot or dump that cannot be
// written leaves the older one at its path whole, and leaves no temporary file.
TEST(SlantOutputs, AWriteThatFailsLeavesTheOldFileAsItWas) {
  const auto dir = FreshDir("outputs-full");
  const auto data = ConsentedData(dir);
  const auto out = dir / "out";
  fs::create_directories(out);
  const std::string oldShot = "an older screenshot", oldDump = "{\"an\":\"older dump\"}\n";
  WriteFile(out / "shot.png", oldShot);
  WriteFile(out / "scene.jsonl", oldDump);
  Hostile full;
  full.fileSizeLimit = 4096;
  const auto r = RunHostile({"--headless", "--data-dir", data.string(), "--frames", "3", "--screenshot",
                             (out / "shot.png").string(), "--dump", (out / "scene.jsonl").string()},
                            full);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("could not save the screenshot"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("could not dump the scene"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(out / "shot.png"), oldShot);
  EXPECT_EQ(ReadFile(out / "scene.jsonl"), oldDump) << "never a torn dump";
  EXPECT_EQ(Names(out), (std::vector<std::string>{"scene.jsonl", "shot.png"})) << "no temporary file is left";
  fs::remove_all(dir);
}

// Anything at an output path but a regular file is refused and left as it is, a FIFO
// without hanging the run; a missing folder is an error and is not made. The run still
// ends normally, its store saved.
TEST(SlantOutputs, OnlyARegularFileOrNothingIsReplaced) {
  const auto dir = FreshDir("outputs-kinds");
  const auto data = ConsentedData(dir);
  const auto victim = dir / "victim.txt";
  WriteFile(victim, "not yours");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;  // makes what stands at the path
    std::function<bool(const fs::path&)> intact;
  };
  const auto kindIs = [](fs::file_type type) {
    return [type](const fs::path& p) { return fs::symlink_status(p).type() == type; };
  };
  std::vector<Case> cases = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, kindIs(fs::file_type::fifo)},
      {"link", [&](const fs::path& p) { fs::create_symlink(victim, p); },
       [&](const fs::path& p) { return fs::is_symlink(p) && ReadFile(victim) == "not yours"; }},
      {"dangling-link", [&](const fs::path& p) { fs::create_symlink(dir / "nothing-here", p); },
       [&](const fs::path& p) { return fs::is_symlink(p) && !fs::exists(dir / "nothing-here"); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, kindIs(fs::file_type::directory)},
      {"missing-folder", [](const fs::path&) {}, [&](const fs::path& p) { return !fs::exists(p.parent_path()); }},
  };
  // As root, a device of our own like /dev/full (every write fails): libpng's writer used
  // to delete whatever was at the path when its write failed.
  if (::mknod((dir / "probe").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) {
    fs::remove(dir / "probe");
    cases.push_back({"device",
                     [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0); },
                     kindIs(fs::file_type::character)});
  }
  for (const Case& c : cases) {
    for (const std::string flag : {"--screenshot", "--dump"}) {
      SCOPED_TRACE(std::string(c.name) + " at " + flag);
      const auto place = dir / (std::string(c.name) + flag);
      fs::create_directories(place);
      const auto path = std::string(c.name) == "missing-folder" ? place / "missing" / "out" : place / "out";
      c.plant(path);
      Hostile how;
      how.timeoutSeconds = 30;
      const auto r = RunHostile({"--headless", "--data-dir", data.string(), "--frames", "3", flag, path.string()}, how);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(flag == "--dump" ? "could not dump the scene" : "could not save the screenshot"),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("ran 3 frames"), std::string::npos) << "the run ends normally: " << r.err;
      EXPECT_TRUE(c.intact(path));
      const bool missing = std::string(c.name) == "missing-folder";
      EXPECT_EQ(Names(place), missing ? std::vector<std::string>{} : std::vector<std::string>{"out"})
          << "nothing else is left in the folder";
    }
  }
  fs::remove_all(dir);
}

TEST(SlantOutputs, TheStoresOwnFileIsRefusedBeforeAnythingRuns) {
  const auto dir = FreshDir("outputs-store");
  const auto data = ConsentedData(dir);
  const std::string store = ReadFile(data / "prefs.txt");
  const auto script = WriteFile(dir / "s.txt", "frames 1\ndump " + (data / "." / "prefs.txt").string() + "\n");
  fs::create_symlink(data / "prefs.txt", dir / "link-to-store");
  const std::vector<std::vector<std::string>> runs = {
      {"--screenshot", (data / "prefs.txt").string()},
      {"--dump", (dir / "link-to-store").string()},
      {"--script", script.string()},
  };
  for (const auto& extra : runs) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--frames", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = RunSlant(args);
    EXPECT_EQ(r.status, 2) << extra[0] << ": " << r.err;
    EXPECT_NE(r.err.find("is the preference store's own file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(data / "prefs.txt"), store);
  }
  fs::remove_all(dir);
}

// `slant ... 2>&1 >/dev/null | head -1`: standard error closes while the game runs. Log
// lines are lost, the game goes on, and the sound switch's save is kept.
TEST(SlantSignals, AClosedStandardErrorLosesLogLinesNotTheGame) {
  const auto dir = FreshDir("sigpipe");
  const auto data = ConsentedData(dir);
  const auto script = WriteFile(dir / "s.txt", "frames 3\npress SoundOffButton\nframes 3\n");
  Hostile how;
  how.stderrClosedPipe = true;
  const auto r = RunHostile({"--headless", "--data-dir", data.string(), "--script", script.string()}, how);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(ReadFile(data / "prefs.txt").find("SoundCheck=0\n"), std::string::npos) << ReadFile(data / "prefs.txt");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
