/*
 * Reads a whole regular file into a string under a size bound, and turns each way this can go
 * wrong into a kind plus a phrase for a log line. Type and size are checked on the open
 * descriptor, so they concern the same file that is then read. The size from fstat is only a first
 * estimate: the bound is checked again as bytes arrive.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace slant {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

FileRead Failure(FileRead::Kind kind, std::string problem, int error = 0) {
  FileRead r;
  r.kind = kind;
  r.status = Status::Failure(std::move(problem));
  r.error = error;
  return r;
}

FileRead CannotRead(int error) {
  return Failure(FileRead::Kind::Failed, std::string("cannot be read (") + std::strerror(error) + ")", error);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Not copyable, since two owners would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string DescribeSize(std::size_t bytes) {
  // Only exact multiples get the larger unit: 3072 gives "3 KiB" but 1536 gives "1536 bytes". The
  // lower bound keeps 0 from reading as "0 MiB".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t limit) {
  // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
  const int raw = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (raw < 0) {
    // Saved at once, because the lstat and stat calls below may overwrite errno.
    const int error = errno;
    if (error == ENOENT) {
      // open follows links, so a link whose target is gone also gives ENOENT; lstat looks at the
      // link itself.
      struct stat link {};
      if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return Failure(FileRead::Kind::NotRegular, "is a link that leads nowhere, not a file");
      return Failure(FileRead::Kind::Missing, "does not exist", error);
    }
    if (error == ELOOP) return Failure(FileRead::Kind::NotRegular, "is a link that leads round in a loop, not a file");
    struct stat st {};
    if (error == ENXIO && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))  // a socket
      return Failure(FileRead::Kind::NotRegular, KindOf(st.st_mode) + ", not a file");
    return CannotRead(error);
  }
  const Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return CannotRead(errno);
  if (!S_ISREG(st.st_mode)) return Failure(FileRead::Kind::NotRegular, KindOf(st.st_mode) + ", not a file");
  if (static_cast<unsigned long long>(st.st_size) > limit)
    return Failure(FileRead::Kind::TooLarge, "is larger than " + DescribeSize(limit));

  FileRead r;
  const std::size_t expected = static_cast<std::size_t>(st.st_size);
  // One byte beyond the bound tells a file that grew past it since fstat.
  r.text.resize(expected < limit ? expected + 1 : limit + 1);
  std::size_t got = 0;
  // With a limit of 100 and a 10-byte file the buffer starts at 11: one read gets 10 bytes, the
  // next returns 0 and ends the loop. If the file grew and fills all 11, the buffer grows to 101.
  // There is room before each read, so 0 means end of file and not a full buffer.
  for (;;) {
    if (got == r.text.size()) {
      if (got > limit) return Failure(FileRead::Kind::TooLarge, "is larger than " + DescribeSize(limit));
      r.text.resize(std::min(limit + 1, got + 64 * 1024));
    }
    const ssize_t n = ::read(fd.get(), r.text.data() + got, r.text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return CannotRead(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) return Failure(FileRead::Kind::TooLarge, "is larger than " + DescribeSize(limit));
  // The file shrank after fstat; a partial text is refused.
  if (got < expected)
    return Failure(
        FileRead::Kind::Failed,
        "was cut short while being read (" + std::to_string(got) + " of " + std::to_string(expected) + " bytes)", EIO);
  r.text.resize(got);
  r.kind = FileRead::Kind::Ok;
  r.status = {};
  return r;
}

FileRead FileRead::Text(std::string text) {
  FileRead r;
  r.kind = Kind::Ok;
  r.status = {};
  r.text = std::move(text);
  return r;
}

}  // namespace slant
