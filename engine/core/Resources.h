#pragma once
// Text resources packaged with the game, looked up by name (without extension) in the
// resource folder.
//
// The files are read by a reader that the host may replace: the default reads the folder
// on disk as a file from outside (a regular file, with a size bound, short reads failing);
// on Android the host installs one that reads the app's packaged assets through SDL.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileRead.h"

namespace slant {

// The largest resource file that is read (the localisation tables are a few hundred KiB).
inline constexpr std::size_t kMaxResourceBytes = 16 * kMiB;

class Resources {
 public:
  // The folder that holds the resources; the host sets it at start-up.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The whole text of the resource `name`: the first of name.csv, name.txt, name in the
  // resource folder that is a regular file of at most kMaxResourceBytes. Empty when there is
  // none; one that is there but unusable (a folder, too large, unreadable) is logged.
  static std::optional<std::string> LoadText(std::string_view name);

  // Reads one file of the resource folder by its bare name ("expp.csv", "settings.json"):
  // its whole text, or nullopt when it is not there. A file that is there but cannot be
  // read whole is logged by the reader and also gives nullopt.
  using FileReader = std::function<std::optional<std::string>(const std::string& fileName)>;
  // Replaces the reader; an empty one restores the default (the folder on disk).
  static void SetFileReader(FileReader reader);
  static std::optional<std::string> ReadFile(const std::string& fileName);
};

}  // namespace slant
