#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

namespace slant {
namespace {
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = SLANT_DEFAULT_RESOURCE_DIR;
  return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootSlot(); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..")
    return std::nullopt;  // a resource name never reaches outside the resource folder
  for (const char* ext : {".csv", ".txt", ""}) {
    const std::filesystem::path p = RootSlot() / (std::string(name) + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  return std::nullopt;
}

}  // namespace slant
