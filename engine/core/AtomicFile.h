#pragma once
// Writing a whole file so that a reader never sees it torn: the data goes to a temporary
// file of a fresh name in the same folder (created exclusively, never through a link),
// is flushed, and is renamed over the target. On any failure only that temporary file is
// removed; whatever stood at the target is left as it was.
//
// Temporary files are named <target>.tmp-<pid>-<six letters or digits>; a process killed
// between creating and renaming one leaves it behind (the preference store clears its own
// at the next load).
//
// Missing folders are not created: a target in a folder that does not exist is a failure.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/core/Status.h"

namespace slant {

inline constexpr std::size_t kAtomicTempSuffixLength = 6;

struct AtomicWrite {
  // Refuse a target that exists and is not a regular file (a folder, a FIFO, a device, a
  // socket, a link of any kind), so a write never replaces what is not ours to replace.
  bool regularTargetOnly = true;
  // Flush the file and then its folder to the disk before and after the rename, so a
  // power cut leaves the old file or the new one.
  bool durable = true;
};

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view data, const AtomicWrite& how = {});

// Whether a name is one of those temporary files, made by process `pid` (filled in).
bool IsAtomicTempName(std::string_view name, std::string_view targetName, long long& pid);

}  // namespace slant
