// SIGTERM, SIGINT and SIGHUP (the terminal closed) end the executable as a normal quit at
// any moment, the first milliseconds included: exit status 0, the store saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::testing {
namespace {

struct Signalled {
  int status = -1;
  std::string err;
};

// Starts slant with `sig` blocked and already pending (when `early`): the child blocks it
// and sends it to itself before it runs the executable, and a pending signal stays pending
// across the exec, so it is there from the first instruction and arrives the moment the
// game unblocks it, however slowly this process gets the processor back; otherwise it is
// sent after `delay`, while frames run.
Signalled RunAndSignal(const std::vector<std::string>& args, int sig, bool early, std::chrono::milliseconds delay) {
  const auto dir = FreshDir("signal-io");
  const auto errPath = dir / "err.txt";
  std::vector<std::string> all = {SLANT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string err = errPath.string();
  Signalled r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    const int in = ::open("/dev/null", O_RDONLY), out = ::open("/dev/null", O_WRONLY),
              log = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || log < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(log, 2) < 0) ::_exit(126);
    sigset_t mask;
    sigemptyset(&mask);
    if (early) {
      sigaddset(&mask, sig);
      ::sigprocmask(SIG_SETMASK, &mask, nullptr);
      ::kill(::getpid(), sig);
    } else {
      ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    }
    ::execve(SLANT_BINARY, argv.data(), environ);
    ::_exit(127);
  }
  if (pid > 0) {
    if (!early) {
      std::this_thread::sleep_for(delay);
      ::kill(pid, sig);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  r.err = ReadFile(errPath);
  fs::remove_all(dir);
  return r;
}

TEST(SlantSignals, AQuitRequestBeforeAnythingIsUpEndsTheRunNormally) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const auto data = FreshDir("signal-early-" + std::to_string(sig));
    const auto r = RunAndSignal({"--headless", "--data-dir", data.string(), "--frames", "600"}, sig, true, {});
    EXPECT_EQ(r.status, 0) << sig << ": " << r.err;
    // Taken at the first look at the events, as a closed window is: at most one frame runs.
    const auto at = r.err.find("ran ");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_LE(std::stoll(r.err.substr(at + 4)), 1) << sig << ": " << r.err;
    EXPECT_TRUE(fs::exists(data / "prefs.txt")) << "the normal end saves the store";
    fs::remove_all(data);
  }
}

TEST(SlantSignals, AQuitRequestWhileFramesRunEndsTheRunNormally) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    const auto data = FreshDir("signal-late");
    const auto r = RunAndSignal({"--headless", "--data-dir", data.string(), "--frames", "10000000"}, sig, false,
                                std::chrono::milliseconds(300));
    EXPECT_EQ(r.status, 0) << sig << ": " << r.err;
    const auto at = r.err.find("ran ");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_LT(std::stoll(r.err.substr(at + 4)), 10000000) << r.err;
    EXPECT_TRUE(fs::exists(data / "prefs.txt"));
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace slant::testing
