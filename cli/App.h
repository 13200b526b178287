#pragma once
// The executable `slant`: parses the command line, starts the desktop host and runs the
// game, freely in a window or frame by frame from a script.
#include <string>
#include <vector>

namespace slant::cli {

// What a run does once the game is over and everything it keeps is written (the store,
// a screenshot, a dump, the summary): returns, taking the game down object by object, or
// ends the process there, as the executable does, since the system takes back memory,
// files and devices faster than freeing them one by one (a millisecond of a short run's
// start-up to exit). Builds with AddressSanitizer always take the game down, so its leak
// check sees everything freed.
enum class RunEnd { TakeDown, EndProcess };

// Exit status: 0 done, 1 a script step failed, 2 bad flags or a bad script.
int RunSlant(const std::vector<std::string>& args, RunEnd end = RunEnd::TakeDown);

}  // namespace slant::cli
