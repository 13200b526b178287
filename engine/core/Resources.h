#pragma once
// Text resources packaged with the game, looked up by name (without extension) in the
// resource folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace slant {

class Resources {
 public:
  // The folder that holds the resources; the host sets it at start-up.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The whole text of the resource `name`: the first of name.csv, name.txt, name in the
  // resource folder. Empty when there is none.
  static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace slant
