#pragma once
// The app's four settings: the three web pages the menu opens and the banner's ad unit.
//
// They come from "settings.json" in the data folder, over the defaults shipped as
// "settings.json" in the resource folder, over the values built into the game. Each
// setting is taken from the first of those that holds a usable value for it, so a file
// that is missing falls back as a whole and a single bad entry falls back on its own.
// Every problem with a file (unreadable, not JSON, not an object, a value that is not a
// non-empty text, an unknown key) is logged at error level with the file and the problem.
//
// The addresses are kept as written: whether one may be opened is decided when it is
// opened (only http and https addresses are).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/FileRead.h"

namespace slant::app {

struct Settings {
  std::string privacyPolicyUrl;   // "privacyPolicyUrl"
  std::string termsOfServiceUrl;  // "termsOfServiceUrl"
  std::string socialMediaUrl;     // "socialMediaUrl"
  std::string adUnitId;           // "adUnitId"

  bool operator==(const Settings&) const = default;

  // The values built into the game, used where no file gives one.
  static Settings BuiltIn();

  // The settings the running app uses. Built-in values until the host (or a test) sets
  // them, normally once at start-up with what LoadSettings returned.
  static const Settings& Current();
  static void SetCurrent(Settings settings);
};

// The file name looked for in both folders.
inline constexpr const char* kSettingsFileName = "settings.json";
// The largest settings file that is read: four addresses take a few hundred bytes.
inline constexpr std::size_t kMaxSettingsBytes = kMiB;

// Reads one shipped file by its bare name ("settings.json") from wherever the shipped
// files are: a folder on the desktop, the app's assets on a phone.
using ShippedFileReader = std::function<FileRead(const std::string& fileName)>;

// Reads the shipped defaults through `shipped` (`shippedName` names that file in log
// lines), then the player's file from `dataDir` (a missing player file is normal and not
// logged; a missing shipped file is). Either file must hold at most kMaxSettingsBytes.
Settings LoadSettings(const std::filesystem::path& dataDir, const ShippedFileReader& shipped,
                      const std::string& shippedName);
// The shipped defaults from the folder `resourceDir`.
Settings LoadSettings(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir);
// A reader of the shipped files in the folder `dir`.
ShippedFileReader FolderReader(std::filesystem::path dir);

// Applies the settings of one JSON text over `base`; `source` names the file in log lines.
// Returns `base` unchanged where the text gives no usable value.
Settings ApplySettingsText(Settings base, const std::string& text, const std::string& source);

}  // namespace slant::app
