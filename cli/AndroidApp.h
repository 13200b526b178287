#pragma once
// The game as the Android app runs it. SDL's Java activity calls the library's main, which
// installs the Android services (system log, Java VM, assets, internal storage) and runs
// the game: the consent screen first, frames until the activity closes or the game quits,
// pending preferences saved when the app goes to the background and at the end.
//
// The run itself needs no phone, so it is also run on the desktop (headless, a set number
// of frames) to check the app frame the phone gets.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace slant {
class Runtime;
}

namespace slant::cli {

struct AndroidAppConfig {
  std::filesystem::path dataDir;      // the preference store and the player's settings file
  bool headless = false;              // an offscreen surface instead of the phone's window
  std::optional<long long> frames;    // stop after this many frames (a desktop check)
  std::optional<std::uint64_t> seed;  // a repeatable run (a desktop check); the system's entropy when empty
  // Called before each frame with its number from 0 (a desktop check feeds events here).
  std::function<void(Runtime&, long long frame)> beforeFrame;
};

struct AndroidRun {
  int status = 0;  // 0 done, 1 could not start
  long long frames = 0;
  std::uint64_t seed = 0;  // the random seed the run started from
  std::string endScene;    // the scene loaded when the run ended
};

AndroidRun RunAndroidApp(const AndroidAppConfig& config);

// The library's main on a phone: installs the services, then RunAndroidApp. Elsewhere it
// says that it needs Android and returns 1.
int AndroidMain();

}  // namespace slant::cli
