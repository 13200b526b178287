#include "engine/storage/PrefStore.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

namespace slant {
namespace {

constexpr std::string_view kHeader = "slant-prefs 1";
constexpr std::string_view kFooter = "end";

// Keys are written with '%', '=', CR and LF escaped as %XX so any key round-trips.
std::string EscapeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '%' || c == '=' || c == '\n' || c == '\r') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool UnescapeKey(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size()) return false;
    const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace

namespace {
constexpr std::size_t kSpareEntries = 8;
constexpr std::size_t kSpareKeyRoom = 32;  // bytes of key each holds without allocating
}  // namespace

PrefStore::PrefStore() { MakeSpareEntries(); }

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) { MakeSpareEntries(); }

void PrefStore::MakeSpareEntries() {
  spare_.reserve(kSpareEntries);
  Values scratch;
  while (spare_.size() < kSpareEntries) {
    Values::node_type entry = scratch.extract(scratch.emplace(std::string(), 0).first);
    entry.key().reserve(kSpareKeyRoom);
    spare_.push_back(std::move(entry));
  }
}

std::string PrefStore::Serialize(const std::map<std::string, std::int32_t, std::less<>>& values) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [k, v] : values) {
    out += EscapeKey(k);
    out += '=';
    out += std::to_string(v);
    out += '\n';
  }
  out += kFooter;
  out += '\n';
  return out;
}

bool PrefStore::Parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& out) {
  out.clear();
  std::size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) return false;  // every line, the last included, ends with LF
    line = text.substr(pos, nl - pos);
    pos = nl + 1;
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kHeader) return false;
  std::string key;
  while (nextLine(line)) {
    if (line == kFooter) return pos == text.size();
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !UnescapeKey(line.substr(0, eq), key)) return false;
    const std::string_view num = line.substr(eq + 1);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    if (ec != std::errc() || ptr != num.data() + num.size() || num.empty()) return false;
    out[key] = value;
  }
  return false;  // no footer: a torn or foreign file
}

bool PrefStore::Load() {
  values_.clear();
  dirty_ = false;
  saveBlocked_ = false;
  saveBlockLogged_ = false;
  if (file_.empty()) return true;
  ClearStaleTemporaries();

  FileRead read = ReadRegularFile(file_, kMaxStoreBytes);
  switch (read.kind) {
    case FileRead::Kind::Missing:
      return true;
    case FileRead::Kind::Failed:
      // There but not readable: not a corrupt store. It stays as it is, and nothing is
      // saved over it, so a later start that can read it finds the player's values.
      saveBlocked_ = true;
      Debug::LogError("preference store " + file_.string() + " " + read.status.why() +
                      "; left it in place and started from defaults: play goes on in memory and is not saved "
                      "over it in this run");
      return false;
    case FileRead::Kind::Ok:
      if (Parse(read.text, values_)) return true;
      values_.clear();
      SetAside("is unreadable");
      return false;
    case FileRead::Kind::NotRegular:
    case FileRead::Kind::TooLarge:
      SetAside(read.status.why());
      return false;
  }
  return false;
}

void PrefStore::SetAside(const std::string& problem) {
  // Under a name that does not exist yet; the thing at the store's name is renamed, never
  // followed (a link is moved, not what it points to).
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::error_code ec;
  std::filesystem::path aside;
  for (int n = 0;; ++n) {
    aside = file_;
    aside += ".corrupt-";
    aside += stamp;
    if (n) {
      aside += "-";
      aside += std::to_string(n);
    }
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec)
    Debug::LogError("preference store " + file_.string() + " " + problem + " and could not be set aside (" +
                    ec.message() + "); starting from defaults");
  else
    Debug::LogError("preference store " + file_.string() + " " + problem + "; kept it as " + aside.string() +
                    " and started from defaults");
}

void PrefStore::ClearStaleTemporaries() const {
  // A save killed between creating its temporary file and renaming it leaves the file
  // behind; once its writer is gone it is ours to remove. Only regular files of exactly
  // the temporary files' shape are touched.
  const std::string name = file_.filename().string();
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    long long pid = 0;
    if (!IsAtomicTempName(it->path().filename().string(), name, pid) || pid > std::numeric_limits<pid_t>::max())
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still be saving
    std::error_code statError;
    if (!std::filesystem::is_regular_file(it->symlink_status(statError)) || statError) continue;
    std::error_code removeError;
    std::filesystem::remove(it->path(), removeError);
  }
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else if (!spare_.empty()) {
    Values::node_type entry = std::move(spare_.back());
    spare_.pop_back();
    entry.key().assign(key);
    entry.mapped() = value;
    values_.insert(std::move(entry));
  } else {
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
}

bool PrefStore::Save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (saveBlocked_) {
    if (!saveBlockLogged_)
      Debug::LogError("preferences are not saved to " + file_.string() +
                      " in this run: it could not be read at start, so it is left as it was");
    saveBlockLogged_ = true;
    return false;
  }
  std::error_code ec;
  if (!dirty_ && std::filesystem::exists(file_, ec)) return true;

  const std::string text = Serialize(values_);
  // Never write what the next start would refuse to read: the old file stays, the writes
  // stay pending.
  if (text.size() > kMaxStoreBytes) {
    Debug::LogError("could not save preferences to " + file_.string() + ": the store would take " +
                    std::to_string(text.size()) + " bytes, more than the " + DescribeSize(kMaxStoreBytes) +
                    " a store may hold; kept the old file");
    return false;
  }
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  AtomicWrite how;
  how.regularTargetOnly = false;  // whatever stands at the store's name was set aside at load
  if (const Status written = WriteFileAtomically(file_, text, how); !written) {
    Debug::LogError("could not save preferences to " + file_.string() + ": " + written.why());
    return false;
  }
  dirty_ = false;
  return true;
}

std::vector<std::pair<std::string, std::int32_t>> PrefStore::Entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace slant
