#pragma once
// FontChoices: the faces fontconfig chose at earlier starts, kept in a small file in the
// game's data folder so that a returning player's start needs no fontconfig at all (its
// configuration parse and lookups are most of the wait before the first screen's text).
//
// Each choice is the answer to one lookup (a family with its language and weight, or a
// character none of the families has): the font file, the face in it and its weight, with
// the file's size and modification time when it was chosen. A choice whose file is gone or
// changed, a file written under another fontconfig or another FONTCONFIG_FILE, and a file
// that is not a regular file, too large or malformed, are not believed: the lookup goes
// to fontconfig as before, and the file is written again with what it answers. The file
// is rewritten whole under a temporary name and renamed over the old one, so it is always
// a whole file; it is a cache, never the only copy of anything.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slant {

struct FontChoice {
  std::string file;  // absolute path
  int index = 0;     // face in the file
  int weight = 0;    // fontconfig's weight of that face
};

class FontChoices {
 public:
  // The largest choices file read; a real one is a few hundred bytes a choice.
  static constexpr std::uintmax_t kMaxBytes = 64 * 1024;
  // At most this many choices are kept (more are looked up each start).
  static constexpr std::size_t kMaxChoices = 256;

  // Reads the choices from `file` (the data folder's "font-choices.txt"). True when it
  // held at least one choice and every choice in it still names its font file as it was;
  // false when there is no file (a first start), or anything in it was not believed
  // (logged), so the caller knows whether fontconfig will be wanted.
  bool Load(const std::filesystem::path& file);
  // The kept choice for `key`, if any.
  std::optional<FontChoice> Find(std::string_view key) const;
  // Keeps `choice` for `key` and rewrites the file when that changed what it holds (a
  // failure to write is logged once). Does nothing before Load named a file.
  void Remember(std::string_view key, const FontChoice& choice);
  std::size_t size() const { return choices_.size(); }

  // The keys of the two kinds of lookups.
  static std::string FamilyKey(std::string_view family, std::string_view lang, bool bold);
  static std::string CharKey(char32_t c, bool bold);

 private:
  struct Entry {
    std::string key;
    FontChoice choice;
    std::uintmax_t bytes = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
  };
  bool Save();

  std::filesystem::path file_;
  std::vector<Entry> choices_;
  bool saveFailed_ = false;
};

}  // namespace slant
