#include "engine/core/Resources.h"

#include "engine/core/Debug.h"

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
    FileRead read = ReadRegularFile(p, kMaxResourceBytes);
    if (read.ok()) return std::move(read.text);
    // Something that is there but unusable is named in the log; the next name is tried.
    if (read.status != FileRead::Status::Missing) Debug::LogError("resource " + p.string() + " " + read.problem);
  }
  return std::nullopt;
}

}  // namespace slant
