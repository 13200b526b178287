// The menu and play-scene texts the game ships, read as the game reads them: every row in
// every language is a real text in that language's script, and the texts the menu and
// the play scene show are translated, not English left standing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TableTools.h"

namespace slant {
namespace {

enum class Script { Latin, Greek, Cyrillic, Hebrew, Arabic, Devanagari, Thai, Hangul, Kana, Han };

const char* Name(Script s) {
  switch (s) {
    case Script::Latin:
      return "Latin";
    case Script::Greek:
      return "Greek";
    case Script::Cyrillic:
      return "Cyrillic";
    case Script::Hebrew:
      return "Hebrew";
    case Script::Arabic:
      return "Arabic";
    case Script::Devanagari:
      return "Devanagari";
    case Script::Thai:
      return "Thai";
    case Script::Hangul:
      return "Hangul";
    case Script::Kana:
      return "kana";
    case Script::Han:
      return "Han";
  }
  return "?";
}

// The script of a letter (marks and signs of a script's own block included), or nothing
// for digits, spaces, punctuation, combining accents and the rest.
std::optional<Script> ScriptOf(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
      (c >= 0x1E00 && c <= 0x1EFF))
    return Script::Latin;
  if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return Script::Greek;
  if (c >= 0x400 && c <= 0x4FF) return Script::Cyrillic;
  if (c >= 0x590 && c <= 0x5FF) return Script::Hebrew;
  if ((c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) ||
      (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if (c >= 0x900 && c <= 0x97F) return Script::Devanagari;
  if (c >= 0xE00 && c <= 0xE7F) return Script::Thai;
  if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
    return Script::Hangul;
  if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return Script::Han;
  return std::nullopt;
}

// The scripts a language's texts are written in; Japanese mixes kana and kanji.
std::set<Script> ScriptsOf(std::string_view columnKey) {
  if (columnKey == "ja") return {Script::Kana, Script::Han};
  if (columnKey == "ko") return {Script::Hangul};
  if (columnKey == "zh-rcn" || columnKey == "zh-rtw") return {Script::Han};
  if (columnKey == "ar") return {Script::Arabic};
  if (columnKey == "he") return {Script::Hebrew};
  if (columnKey == "hi") return {Script::Devanagari};
  if (columnKey == "th") return {Script::Thai};
  if (columnKey == "el") return {Script::Greek};
  if (columnKey == "ru") return {Script::Cyrillic};
  return {Script::Latin};
}

// Code points of well-formed UTF-8; an ill-formed byte gives U+FFFD, which no script owns.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

// The brand stays in Latin letters in every language.
constexpr std::string_view kBrand = "Slant";

// Cells that may read like English, or hold Latin letters in another script's column.
struct Allowed {
  std::string_view resource;
  std::string_view key;
  std::string_view columnKey;  // "*": every column
};
constexpr Allowed kSameAsEnglish[] = {
    {"expp", "game_title", "*"},  // the brand name is the title everywhere
};
constexpr Allowed kLatinLetters[] = {
    {"expp", "ok", "ja"},  // Japanese buttons say OK in Latin letters
    {"localgameplay", "ok", "ja"},
};

template <std::size_t N>
bool Listed(const Allowed (&list)[N], std::string_view resource, std::string_view key, std::string_view column) {
  for (const Allowed& a : list)
    if (a.resource == resource && a.key == key && (a.columnKey == "*" || a.columnKey == column)) return true;
  return false;
}

class ShippedTexts : public testing::Test {
 protected:
  static LocalisationTable Read(std::string_view name) {
    const std::filesystem::path saved = Resources::Root();
    Resources::SetRoot(SLANT_RESOURCE_DIR);
    LocalisationTable table = CSVReader::Read(name);
    Resources::SetRoot(saved);
    return table;
  }
};

// Every cell of every row, used by the game or kept for later: a non-empty text with no
// space at either end, whose letters are all in its language's script (the brand aside).
TEST_F(ShippedTexts, EveryCellIsATextInItsLanguagesScript) {
  for (const std::string_view name : {kMenuResource, kStageResource}) {
    const LocalisationTable table = Read(name);
    ASSERT_GE(table.size(), name == kMenuResource ? kMenuMinimumRows : kStageMinimumRows) << name;
    for (const TableRow& row : table) {
      const std::string key(row.text(kRowKeyColumn));
      for (const LanguageEntry& language : kLanguages) {
        const std::string where = std::string(name) + " row " + std::to_string(row.index()) + " (" + key + "), " +
                                  std::string(language.columnKey) + ": ";
        const TableValue* value = row.find(language.columnKey);
        ASSERT_NE(value, nullptr) << where << "no cell";
        ASSERT_TRUE(std::holds_alternative<std::string_view>(*value)) << where << DescribeValue(*value);
        std::string text(std::get<std::string_view>(*value));
        ASSERT_FALSE(text.empty()) << where << "empty";
        EXPECT_NE(text.front(), ' ') << where << text;
        EXPECT_NE(text.back(), ' ') << where << text;
        for (std::size_t at; (at = text.find(kBrand)) != std::string::npos;) text.erase(at, kBrand.size());

        const std::set<Script> expected = ScriptsOf(language.columnKey);
        const bool latinAllowed = Listed(kLatinLetters, name, key, language.columnKey);
        std::size_t letters = 0;
        for (const char32_t c : CodePoints(text)) {
          EXPECT_NE(c, char32_t{0xFFFD}) << where << "not well-formed UTF-8";
          const std::optional<Script> script = ScriptOf(c);
          if (!script) continue;
          ++letters;
          if (expected.count(*script) || (latinAllowed && *script == Script::Latin)) continue;
          ADD_FAILURE() << where << "a " << Name(*script) << " letter (U+" << std::hex << std::uppercase
                        << static_cast<std::uint32_t>(c) << std::dec << ") in " << std::get<std::string_view>(*value);
          break;
        }
        if (key != "game_title") {
          EXPECT_GT(letters, 0u) << where << "no letters: " << std::get<std::string_view>(*value);
        }
      }
    }
  }
}

// The rows the menu and the play scene show: under the key the check expects, and in no
// language but English the English words (a short list of legitimate exceptions aside).
TEST_F(ShippedTexts, UsedRowsAreTranslatedInEveryLanguage) {
  struct Resource {
    std::string_view name;
    const UsedRow* rows;
    std::size_t count;
  };
  for (const Resource& r : {Resource{kMenuResource, kMenuTextRows.data(), kMenuTextRows.size()},
                            Resource{kStageResource, kStageTextRows.data(), kStageTextRows.size()}}) {
    const LocalisationTable table = Read(r.name);
    for (std::size_t i = 0; i < r.count; ++i) {
      const UsedRow& used = r.rows[i];
      ASSERT_LT(used.row, table.size()) << r.name;
      const TableRow& row = table[used.row];
      ASSERT_EQ(row.text(kRowKeyColumn), used.key) << r.name << " row " << used.row;
      const std::string_view english = row.text("en");
      for (const LanguageEntry& language : kLanguages) {
        const std::string_view text = row.text(language.columnKey);
        EXPECT_FALSE(text.empty()) << r.name << " " << used.key << " " << language.columnKey;
        if (language.columnKey == "en" || Listed(kSameAsEnglish, r.name, used.key, language.columnKey)) continue;
        EXPECT_NE(text, english) << r.name << " " << used.key << ": " << language.columnKey << " is still English";
      }
    }
  }
}

// The language tile shows each language's own name; the language buttons are named the
// same way, so the two agree.
TEST_F(ShippedTexts, EachLanguageNamesItselfInItsOwnWords) {
  const LocalisationTable menu = Read(kMenuResource);
  const TableRow& names = menu[16];
  ASSERT_EQ(names.text(kRowKeyColumn), "language_name");
  std::set<std::string_view> seen;
  for (const LanguageEntry& language : kLanguages) {
    EXPECT_EQ(names.text(language.columnKey), language.nativeName) << language.columnKey;
    EXPECT_TRUE(seen.insert(names.text(language.columnKey)).second) << language.columnKey;
  }
}

}  // namespace
}  // namespace slant
