#include "engine/platform/desktop/QuitSignal.h"

#include <signal.h>

#include <csignal>

namespace slant {
namespace {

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
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  sigset_t both;
  sigemptyset(&both);
  sigaddset(&both, SIGTERM);
  sigaddset(&both, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

bool QuitSignalled() { return quitRequested != 0; }

void ClearQuitSignal() { quitRequested = 0; }

}  // namespace slant
