/*
 * Replaces a file's content in one step: check the target, create a temporary file beside it,
 * write, flush, close, rename, then flush the folder. The order matters, since the rename must not
 * expose data that is not yet complete. Up to the rename, each failure after the temporary file
 * exists removes it and leaves the target alone. A separate check recognises the names of such
 * temporary files, so its parsing must stay in step with how the names are built.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace slant {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

std::string RandomSuffix() {
  static std::mt19937_64 rng = [] {
    std::random_device device;
    std::seed_seq seq{device(), device(), static_cast<unsigned>(::getpid()), static_cast<unsigned>(std::time(nullptr))};
    return std::mt19937_64(seq);
  }();
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out(kAtomicTempSuffixLength, 'A');
  for (char& c : out) c = kAlphabet[rng() % (sizeof kAlphabet - 1)];
  return out;
}

// Expects a mode from lstat; stat follows links, so the link case would never match.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// A write may take only part of the data, so the loop drops what was taken and goes on; a signal
// before any byte was written just means another try.
bool WriteAll(int fd, std::string_view data, int& error) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view data, const AtomicWrite& how) {
  if (target.empty() || !target.has_filename()) return Status::Failure("names no file");
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  struct stat st {};
  // lstat looks at a link itself, so even a link to a regular file is refused.
  if (::lstat(target.c_str(), &st) == 0) {
    if (how.regularTargetOnly && !S_ISREG(st.st_mode))
      return Status::Failure(std::string("is ") + KindOf(st.st_mode) + ", not a regular file; left it as it is");
  } else if (errno != ENOENT) {
    if (errno == ENOTDIR) return Status::Failure("is not in a folder: " + dir.string() + " is not a folder");
    return Status::Failure(ErrnoText(errno));
  } else if (::stat(dir.c_str(), &st) != 0) {
    return Status::Failure("is in a folder that does not exist: " + dir.string());
  }

  std::filesystem::path tmp;
  int fd = -1;
  int error = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + RandomSuffix();
    // O_EXCL makes the open fail if the name is taken, so no existing file is overwritten.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    error = errno;
    // Only a name already taken is worth another random suffix; other errors would come back each
    // time.
    if (fd < 0 && error != EEXIST) break;
  }
  if (fd < 0) {
    if (error == ENOENT) return Status::Failure("is in a folder that does not exist: " + dir.string());
    if (error == ENOTDIR) return Status::Failure("is not in a folder: " + dir.string() + " is not a folder");
    return Status::Failure(ErrnoText(error));
  }
  const auto fail = [&](int why) {
    ::unlink(tmp.c_str());  // only what this write made
    return Status::Failure(ErrnoText(why));
  };
  bool written = WriteAll(fd, data, error);
  if (written && how.durable && ::fsync(fd) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    ::close(fd);
    return fail(error);
  }
  // Some file systems report a failed write only at close, so this result is checked before the
  // rename.
  if (::close(fd) != 0) return fail(errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno);
  if (how.durable) {
    // Flush the folder so the rename itself survives a power cut.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return {};
}

// For target "save" and name "save.tmp-4242-aB3xY9", the rest is "4242-aB3xY9": the dash is at 4,
// and 11 - 4 - 1 leaves the six suffix characters. Use `pid` only when the result is true, as it
// may be filled in before the suffix is turned down.
bool IsAtomicTempName(std::string_view name, std::string_view targetName, long long& pid) {
  const std::string prefix = std::string(targetName) + ".tmp-";
  if (!name.starts_with(prefix)) return false;
  const std::string_view rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || rest.size() - dash - 1 != kAtomicTempSuffixLength) return false;
  const auto [ptr, err] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // The number must run right up to the dash, so "42x-" is refused.
  if (err != std::errc() || ptr != rest.data() + dash || pid <= 0) return false;
  for (char c : rest.substr(dash + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace slant
