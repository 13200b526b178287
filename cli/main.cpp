#include <string>
#include <vector>

#include "cli/App.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return slant::cli::RunSlant(args);
}
