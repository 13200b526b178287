#pragma once
// Quit requests from outside the game: SIGTERM (the system or a process manager ends the
// game) and SIGINT (Ctrl-C in the terminal). Both become a normal quit, the same as closing
// the window: the frame loop ends and pending writes are saved.
//
// The handlers are installed first thing in main, before SDL or anything else is up, so a
// request in the very first moments is not lost (SDL leaves handlers it finds in place).
// A second request while the first is still being carried out ends the process at once.

namespace slant {

// Installs the handlers and unblocks both signals (one that arrived blocked is taken now).
void InstallQuitSignalHandlers();
// True once SIGTERM or SIGINT arrived.
bool QuitSignalled();
// Forgets an earlier request (for tests).
void ClearQuitSignal();

}  // namespace slant
