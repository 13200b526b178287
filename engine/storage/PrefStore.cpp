#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>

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

std::string ErrnoText() { return std::strerror(errno); }

constexpr std::size_t kTempSuffixLength = 6;

// Six letters or digits for a temporary file's name, different in every process.
std::string RandomSuffix() {
  static std::mt19937_64 rng = [] {
    std::random_device device;
    std::seed_seq seq{device(), device(), static_cast<unsigned>(::getpid()), static_cast<unsigned>(std::time(nullptr))};
    return std::mt19937_64(seq);
  }();
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out(kTempSuffixLength, 'A');
  for (char& c : out) c = kAlphabet[rng() % (sizeof kAlphabet - 1)];
  return out;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {}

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
  switch (read.status) {
    case FileRead::Status::Missing:
      return true;
    case FileRead::Status::Failed:
      // There but not readable: not a corrupt store. It stays as it is, and nothing is
      // saved over it, so a later start that can read it finds the player's values.
      saveBlocked_ = true;
      Debug::LogError("preference store " + file_.string() + " " + read.problem +
                      "; left it in place and started from defaults: play goes on in memory and is not saved "
                      "over it in this run");
      return false;
    case FileRead::Status::Ok:
      if (Parse(read.text, values_)) return true;
      values_.clear();
      SetAside("is unreadable");
      return false;
    case FileRead::Status::NotRegular:
    case FileRead::Status::TooLarge:
      SetAside(read.problem);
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
  // Temporary files are named <store>.tmp-<writer's pid>-<6 letters or digits>. A save
  // killed between creating and renaming one leaves it behind; once its writer is gone it
  // is ours to remove. Only regular files of exactly that shape are touched.
  const std::string prefix = file_.filename().string() + ".tmp-";
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != kTempSuffixLength) continue;
    long long pid = 0;
    const auto [ptr, err] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (err != std::errc() || ptr != rest.data() + dash || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
      continue;
    bool shaped = true;
    for (char c : rest.substr(dash + 1)) shaped = shaped && std::isalnum(static_cast<unsigned char>(c));
    if (!shaped) continue;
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
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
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
  std::filesystem::path tmp;
  bool created = false;
  const auto fail = [&](const std::string& why) {
    Debug::LogError("could not save preferences to " + file_.string() + ": " + why);
    if (created) std::filesystem::remove(tmp, ec);  // only what this save made
    return false;
  };

  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // A fresh name each time, created exclusively and never through a link, so nothing
  // planted in the folder can make the save write anywhere but into a file of its own.
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = file_;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + RandomSuffix();
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(ErrnoText());
  created = true;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const std::string why = ErrnoText();
    ::close(fd);
    return fail(why);
  }
  if (::close(fd) != 0) return fail(ErrnoText());
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail(ErrnoText());
  created = false;
  // Flush the directory so the rename itself survives a power cut.
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  return true;
}

std::vector<std::pair<std::string, std::int32_t>> PrefStore::Entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace slant
