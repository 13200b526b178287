// `slant` as the system starts it: a small program that needs no library but the C
// library, so its first instruction runs within a fraction of a millisecond of the launch.
// It blocks the quit signals (SIGTERM, SIGINT, SIGHUP) and starts the game, `slant-game`
// in the same folder, with the same arguments and in the same process. A blocked signal
// stays pending across the start, and the game takes it as a normal quit once its handlers
// are in (engine/platform/desktop/QuitSignal.h), so a quit request in the first
// milliseconds, while the game's many libraries load, ends the run normally too.
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

void BlockQuitSignals(int, char**, char**) {
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGHUP);
  sigprocmask(SIG_BLOCK, &quit, nullptr);
}
// Before anything else in the process, the C library's own start-up included.
[[gnu::section(".preinit_array"), gnu::used]] void (*const kBlockEarly)(int, char**, char**) = BlockQuitSignals;

constexpr char kGame[] = "slant-game";

}  // namespace

int main(int, char** argv) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - sizeof kGame - 1);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path - sizeof kGame - 1) {
    fprintf(stderr, "slant: cannot find where the game is installed (%s)\n", strerror(errno));
    return 127;
  }
  path[n] = '\0';
  char* slash = strrchr(path, '/');
  if (!slash) return 127;
  memcpy(slash + 1, kGame, sizeof kGame);
  execv(path, argv);
  fprintf(stderr, "slant: cannot start the game %s (%s)\n", path, strerror(errno));
  return 127;
}
