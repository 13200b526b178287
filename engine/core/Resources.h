#pragma once
// Text resources packaged with the game, looked up by name (without extension) in the
// resource folder.
#include <cstddef>
#include <filesystem>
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
};

}  // namespace slant
