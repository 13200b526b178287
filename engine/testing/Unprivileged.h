#pragma once
// Runs a piece of a test in a forked child without root's powers, so a file without read
// permission is unreadable there even when the tests run as root (as they do in CI).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace slant::testing {

// The child's exit status from `body`, 126 when it could not give up root, 127 when the
// fork failed or the child died of a signal. The child never returns into the test.
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return 127;
  if (child == 0) {
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

}  // namespace slant::testing
