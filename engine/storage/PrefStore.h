#pragma once
// The preference store: 32-bit integers under string keys, kept in one file.
//
// A write is seen by later reads at once and becomes durable with the next Save(),
// which replaces the file atomically (temporary file, flushed to disk, renamed over the
// old one), so a crash at any moment leaves the old store or the new one, never a torn
// one. The temporary file has a fresh name, is created exclusively and never through a
// link; those left by a killed save are cleared at the next load.
//
// Only a regular file of at most kMaxStoreBytes is read. A corrupt store, or anything else
// at its name (a folder, a FIFO, a device, a dangling link, an oversized file), is set
// aside under a new name, never deleted. A store that is there but cannot be read (no
// permission, an I/O error) is not corrupt: it is left in place and not saved over in
// this run, which goes on in memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FileRead.h"

namespace slant {

// The largest store file that is read: a store holds a handful of keys, a few hundred bytes.
inline constexpr std::size_t kMaxStoreBytes = kMiB;

class PrefStore {
 public:
  // Without a file the store lives in memory only.
  PrefStore();
  explicit PrefStore(std::filesystem::path file);

  // Reads the file. A missing file is an empty store; a corrupt or special one is moved
  // aside, logged, and the store starts empty; one that cannot be read is logged, left in
  // place, and saves are refused until the next Load. Returns false in the last two cases.
  bool Load();

  bool HasKey(std::string_view key) const;
  // An absent key reads 0.
  std::int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  void SetInt(std::string_view key, std::int32_t value);

  // Makes every pending write durable. A failure is logged, the old file stays intact,
  // the writes stay pending; returns false then, and also when the file could not be read
  // at Load (it is not saved over).
  bool Save();
  bool dirty() const { return dirty_; }

  // Every stored pair, sorted by key.
  std::vector<std::pair<std::string, std::int32_t>> Entries() const;
  const std::filesystem::path& file() const { return file_; }

  // The file's text for a set of values, and its reader; exposed for tests and fuzzing.
  static std::string Serialize(const std::map<std::string, std::int32_t, std::less<>>& values);
  // False when the text is not a whole, well-formed store.
  static bool Parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& out);

 private:
  void SetAside(const std::string& problem);
  void ClearStaleTemporaries() const;

  using Values = std::map<std::string, std::int32_t, std::less<>>;
  // Entries made ahead for keys written the first time as the game goes on (a run's first
  // score), so such a write does not allocate.
  void MakeSpareEntries();

  std::filesystem::path file_;
  Values values_;
  std::vector<Values::node_type> spare_;
  bool dirty_ = false;
  bool saveBlocked_ = false;  // the file could not be read at Load: leave it as it is
  bool saveBlockLogged_ = false;
};

}  // namespace slant
