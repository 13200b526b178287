#include "engine/platform/desktop/QuitSignal.h"

#include <signal.h>

#include <csignal>

namespace slant {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t quitRequested = 0;

extern "C" void OnQuitSignal(int sig) {
  if (quitRequested) {
    // Asked twice: the first request is apparently stuck; end the process as the signal
    // would by default.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  quitRequested = 1;
}

}  // namespace

void InstallQuitSignalHandlers() {
  // No SA_RESTART: a call blocked when the request comes returns (EINTR), and the frame
  // loop sees the request.
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigset_t quit;
  sigemptyset(&quit);
  for (const int sig : kQuitSignals) {
    ::sigaction(sig, &action, nullptr);
    sigaddset(&quit, sig);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

bool QuitSignalled() { return quitRequested != 0; }

void ClearQuitSignal() { quitRequested = 0; }

}  // namespace slant
