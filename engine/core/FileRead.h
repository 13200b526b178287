#pragma once
// Reading a file the game is given from outside (a script, a table, the settings, the
// preference store): it must be a regular file, it is read with a size bound that fits
// its kind, and a read that fails or stops short is a failure, never a shorter text.
//
// The file is opened without blocking, so a FIFO or a device in its place is refused at
// once instead of hanging the start or reading without end.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Status.h"

namespace slant {

inline constexpr std::size_t kMiB = 1024 * 1024;

struct FileRead {
  enum class Kind {
    Ok,          // `text` holds the whole file
    Missing,     // nothing at that path (a link that leads nowhere is NotRegular)
    NotRegular,  // a folder, FIFO, device, socket or dangling link
    TooLarge,    // larger than the bound
    Failed,      // the file is there but cannot be read: permission, I/O error, ...
  };
  Kind kind = Kind::Missing;
  std::string text;
  // What is wrong, for a log line: "is a folder, not a file", "cannot be read (Permission
  // denied)". Success when Ok.
  Status status = Status::Failure("does not exist");
  int error = 0;  // the system's error number for Failed

  bool ok() const { return kind == Kind::Ok; }
  // A whole text read from somewhere other than a file (an app's assets).
  static FileRead Text(std::string text);
};

// Reads all of `file` when it is a regular file of at most `limit` bytes.
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t limit);

// "16 MiB", "1 MiB", "512 bytes": a bound as the log lines and messages say it.
std::string DescribeSize(std::size_t bytes);

}  // namespace slant
