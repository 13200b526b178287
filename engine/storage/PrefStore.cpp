#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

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
  if (file_.empty()) return true;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return true;

  std::ifstream in(file_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in && Parse(buffer.str(), values_)) return true;
  values_.clear();

  // Set the unreadable file aside under a name that does not exist yet.
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path aside;
  for (int n = 0;; ++n) {
    aside = file_;
    aside += std::string(".corrupt-") + stamp + (n ? "-" + std::to_string(n) : "");
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec)
    Debug::LogError("preference store " + file_.string() + " is unreadable and could not be set aside (" +
                    ec.message() + "); starting from defaults");
  else
    Debug::LogError("preference store " + file_.string() + " is unreadable; kept it as " + aside.string() +
                    " and started from defaults");
  return false;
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
  std::error_code ec;
  if (!dirty_ && std::filesystem::exists(file_, ec)) return true;

  const std::string text = Serialize(values_);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  const auto fail = [&](const std::string& why) {
    Debug::LogError("could not save preferences to " + file_.string() + ": " + why);
    std::filesystem::remove(tmp, ec);
    return false;
  };

  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText());
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const std::string why = ErrnoText();
    ::close(fd);
    return fail(why);
  }
  if (::close(fd) != 0) return fail(ErrnoText());
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail(ErrnoText());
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
