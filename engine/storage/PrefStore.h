#pragma once
// The preference store: 32-bit integers under string keys, kept in one file.
//
// A write is seen by later reads at once and becomes durable with the next Save(),
// which replaces the file atomically (temporary file, flushed to disk, renamed over the
// old one), so a crash at any moment leaves the old store or the new one, never a torn
// one. A file that cannot be read is set aside under a new name, never deleted.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slant {

class PrefStore {
 public:
  // Without a file the store lives in memory only.
  PrefStore() = default;
  explicit PrefStore(std::filesystem::path file);

  // Reads the file. A missing file is an empty store; an unreadable one is moved aside,
  // logged, and the store starts empty. Returns false only for the set-aside case.
  bool Load();

  bool HasKey(std::string_view key) const;
  // An absent key reads 0.
  std::int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  void SetInt(std::string_view key, std::int32_t value);

  // Makes every pending write durable. A failure is logged, the old file stays intact,
  // the writes stay pending; returns false then.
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
  std::filesystem::path file_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace slant
