#include <string>
#include <vector>

#include "cli/App.h"
#include "engine/platform/desktop/QuitSignal.h"

namespace {

// Before every library's own start-up code (SDL, ICU, fontconfig, the C++ runtime's
// static objects): the earliest moment a program can take a signal, so a quit request in
// the first milliseconds is a normal quit too.
void InstallEarly(int, char**, char**) { slant::InstallQuitSignalHandlers(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const kInstallEarly)(int, char**, char**) = InstallEarly;

}  // namespace

int main(int argc, char** argv) {
  // Again, in case a library's start-up changed a handler.
  slant::InstallQuitSignalHandlers();
  std::vector<std::string> args(argv + 1, argv + argc);
  return slant::cli::RunSlant(args, slant::cli::RunEnd::EndProcess);
}
