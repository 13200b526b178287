#pragma once
// Quit requests from outside the game: SIGTERM (the system or a process manager ends the
// game), SIGINT (Ctrl-C in the terminal) and SIGHUP (the terminal closed). All three become
// a normal quit, the same as closing the window: the frame loop ends and pending writes are
// saved. SIGPIPE is ignored: a log line that cannot be written (standard error read by a
// program that stopped reading) is a lost line, never the end of the game.
//
// The handlers go in before SDL or anything else is up (the executable installs them
// before its libraries start, then again first thing in main), so a request in the very
// first moments is not lost (SDL leaves handlers it finds in place). They do not restart
// an interrupted system call, so a quit request also ends a call that blocks. A second
// request while the first is still being carried out ends the process at once.

namespace slant {

// Installs the handlers and unblocks the quit signals (one that arrived blocked is taken
// now). Calling it again changes nothing.
void InstallQuitSignalHandlers();
// True once a quit signal arrived.
bool QuitSignalled();
// Forgets an earlier request (for tests).
void ClearQuitSignal();

}  // namespace slant
