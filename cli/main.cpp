#include <string>
#include <vector>

#include "cli/App.h"
#include "engine/platform/desktop/QuitSignal.h"

int main(int argc, char** argv) {
  // First of all, so a quit request at any moment ends the run as a normal quit.
  slant::InstallQuitSignalHandlers();
  std::vector<std::string> args(argv + 1, argv + argc);
  return slant::cli::RunSlant(args);
}
