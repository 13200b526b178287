#pragma once
// The executable `slant`: parses the command line, starts the desktop host and runs the
// game, freely in a window or frame by frame from a script.
#include <string>
#include <vector>

namespace slant::cli {

// Exit status: 0 done, 1 a script step failed, 2 bad flags or a bad script.
int RunSlant(const std::vector<std::string>& args);

}  // namespace slant::cli
