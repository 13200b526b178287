#pragma once
// What the game needs from Android before its first frame, installed in one call at the
// start of the app's main: the log goes to the system log, the Java bridge reaches the VM
// that SDL was handed and binds the app's Java members through the activity's class loader
// (a member that does not bind is logged then, at start), resources are read from the APK's assets, the back button is
// kept for the game (SDL otherwise lets it close the activity), the screen stays portrait, fontconfig finds the phone's
// system fonts, and the preference store lives in the app's internal storage folder.
//
// Only an Android build can install these; elsewhere InstallAndroidServices says why not.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/android/JavaMember.h"

namespace slant {

struct AndroidServices {
  bool installed = false;
  std::string problem;            // why not, when not installed
  std::filesystem::path dataDir;  // the app's internal storage folder
};

AndroidServices InstallAndroidServices(const android::JavaMembers& appMembers = {});

// The hints that make SDL behave as the game needs on a phone (set before SDL_Init):
// the back button arrives as a key (SDL_SCANCODE_AC_BACK) instead of closing the app, and
// the window keeps to portrait.
void SetAndroidHints();

// The phone's system font folders, where fontconfig is sent to find the Noto families.
inline const std::vector<std::string> kAndroidFontFolders = {"/system/fonts", "/product/fonts"};

// A fontconfig configuration that looks for fonts in `fontFolders` and keeps its cache in
// `cacheFolder`. Fontconfig's own configuration is not on a phone, so the app writes this one
// into its storage and points FONTCONFIG_FILE at it before the first text is drawn.
std::string FontConfigText(const std::vector<std::string>& fontFolders, const std::string& cacheFolder);

}  // namespace slant
