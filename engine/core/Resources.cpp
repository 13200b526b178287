/*
 * LoadText tries candidate file names through ReadFile, which hands each to the installed reader
 * or, without one, to the folder on disk. Root and reader are process-wide state kept in
 * function-local statics. A change to either affects only later reads.
 */
#include "engine/core/Resources.h"

#include "engine/core/Debug.h"

namespace slant {
namespace {
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = SLANT_DEFAULT_RESOURCE_DIR;
  return root;
}
Resources::FileReader& ReaderSlot() {
  static Resources::FileReader reader;
  return reader;
}

std::optional<std::string> ReadFromFolder(const std::string& fileName) {
  const std::filesystem::path p = RootSlot() / fileName;
  FileRead read = ReadRegularFile(p, kMaxResourceBytes);
  // A member is not moved implicitly on return; without the move the whole text would be copied.
  if (read.ok()) return std::move(read.text);
  // Something that is there but unusable is named in the log; the next name is tried.
  if (read.kind != FileRead::Kind::Missing) Debug::LogError("resource " + p.string() + " " + read.status.why());
  return std::nullopt;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootSlot(); }
void Resources::SetFileReader(FileReader reader) { ReaderSlot() = std::move(reader); }

namespace {
// A resource name never reaches outside the resource folder.
bool IsBareName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name != "..";
}
}  // namespace

std::optional<std::string> Resources::ReadFile(const std::string& fileName) {
  if (!IsBareName(fileName)) return std::nullopt;
  return ReaderSlot() ? ReaderSlot()(fileName) : ReadFromFolder(fileName);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  // ReadFile's own check is not enough: an empty name would become ".csv" and pass.
  if (!IsBareName(name)) return std::nullopt;
  // An empty text ends the search too, as the optional tests for presence, not content.
  for (const char* ext : {".csv", ".txt", ""})
    if (auto text = ReadFile(std::string(name) + ext)) return text;
  return std::nullopt;
}

}  // namespace slant
