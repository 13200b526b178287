// The quit signals' handlers: a request ends a call that blocks (the handler does not
// restart it), SIGHUP is a quit request like SIGTERM, and SIGPIPE is ignored.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/platform/desktop/QuitSignal.h"

namespace slant {
namespace {

class QuitSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallQuitSignalHandlers();
    ClearQuitSignal();
  }
  void TearDown() override {
    ClearQuitSignal();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
  }
};

// A read that waits on a pipe when SIGTERM comes returns at once; with a restarting
// handler it would wait on until the other thread writes, two seconds later.
TEST_F(QuitSignalTest, ARequestEndsACallThatBlocks) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    ClearQuitSignal();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pthread_t reader = ::pthread_self();
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::pthread_kill(reader, sig);
      std::this_thread::sleep_for(std::chrono::seconds(2));
      const char byte = 'x';
      (void)!::write(fds[1], &byte, 1);  // a restarted read would end only here
    });
    char byte = 0;
    const ssize_t got = ::read(fds[0], &byte, 1);
    const int error = errno;
    other.join();
    EXPECT_EQ(got, -1) << sig;
    EXPECT_EQ(error, EINTR) << sig;
    EXPECT_TRUE(QuitSignalled()) << sig;
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

TEST_F(QuitSignalTest, AWriteToAClosedPipeFailsInsteadOfEndingTheProcess) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const char byte = 'x';
  EXPECT_EQ(::write(fds[1], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  EXPECT_FALSE(QuitSignalled());
  ::close(fds[1]);
}

}  // namespace
}  // namespace slant
