#pragma once
// What the game needs from Android before its first frame, installed in one call at the
// start of the app's main: the log goes to the system log, the Java bridge reaches the VM
// that SDL was handed, resources are read from the APK's assets, the back button is kept
// for the game (SDL otherwise lets it close the activity), the screen stays portrait, and
// the preference store lives in the app's internal storage folder.
//
// Only an Android build can install these; elsewhere InstallAndroidServices says why not.
#include <filesystem>
#include <string>

namespace slant {

struct AndroidServices {
  bool installed = false;
  std::string problem;            // why not, when not installed
  std::filesystem::path dataDir;  // the app's internal storage folder
};

AndroidServices InstallAndroidServices();

// The hints that make SDL behave as the game needs on a phone (set before SDL_Init):
// the back button arrives as a key (SDL_SCANCODE_AC_BACK) instead of closing the app, and
// the window keeps to portrait.
void SetAndroidHints();

}  // namespace slant
