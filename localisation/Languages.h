#pragma once
// The 30 interface languages and how the device language picks one of them. Both the menu
// texts and the stage texts choose their column of the localisation tables from here.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/Platform.h"

namespace slant {

// One pickable language. `index` is the value stored under "LanguageStats" (1 to 30),
// `handler` the menu operation its language button calls, `columnKey` the header of its
// column in the localisation tables, `name` the language in English and `nativeName` the
// language's own name in its own script (what its language button shows).
struct LanguageEntry {
  int index;
  std::string_view handler;
  std::string_view columnKey;
  std::string_view name;
  std::string_view nativeName;
};

inline constexpr int kLanguageCount = 30;

// Index 1 ("en") to index 30 ("zh-rtw"), in index order.
extern const std::array<LanguageEntry, kLanguageCount> kLanguages;

// The language of `index`, or nullptr outside 1 to 30.
const LanguageEntry* FindLanguage(int index);

// One row of the device-language table: the column a device language selects while the
// stored index is 0, and the index whose language button then counts as current.
struct SystemLanguageEntry {
  SystemLanguage language;
  std::string_view columnKey;
  int index;
};

// In the order the menu tests them. Each device language has at most one row; Afrikaans,
// Basque, Belarusian, Bulgarian, Catalan, Estonian, Faroese, Icelandic, Latvian,
// Lithuanian, Slovenian and Ukrainian have none. No device language leads to Hindi.
extern const std::array<SystemLanguageEntry, 31> kSystemLanguages;

// The first row naming `language`, or nullptr when none does.
const SystemLanguageEntry* FindSystemLanguage(SystemLanguage language);

// The column both scenes read their texts from, and the index of the language whose button
// counts as current.
struct LanguageChoice {
  std::string_view columnKey;
  int index;
};

// The choice for a stored "LanguageStats": 1 to 30 pick their own language; 0 follows the
// device language, which is asked for only then; any other index, or a device language
// without a row, chooses nothing.
std::optional<LanguageChoice> ChooseLanguage(std::int32_t languageStats, const Platform& platform);

}  // namespace slant
