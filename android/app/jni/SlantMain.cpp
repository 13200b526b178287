// The Android app's entry: SDL's Java activity loads libmain.so and calls SDL_main, which
// SDL_main.h makes of this main on Android. The desktop build compiles this file too, to
// keep it building.
#include <SDL.h>
#include <SDL_main.h>

#include "cli/AndroidApp.h"

int main(int argc, char* argv[]) {
  (void)argc;
  (void)argv;
  return slant::cli::AndroidMain();
}
