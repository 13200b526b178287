// The language table and the device-language table.
#include "localisation/Languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace slant {
namespace {

// Indices are 1-based and run without gaps. The loop needs an entry for each index up to
// kLanguageCount, and the null result at 31 keeps that count from growing past 30 unnoticed.
TEST(Languages, TablesHoldTheThirtyLanguages) {
  std::vector<std::string_view> keys;
  for (int i = 1; i <= kLanguageCount; ++i) {
    // The fatal assertion ends the test on a null entry, before the lines below dereference it.
    const LanguageEntry* e = FindLanguage(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->index, i);
    keys.push_back(e->columnKey);
  }
  // Just outside both ends, and for a negative index, the lookup gives null rather than the
  // nearest entry.
  EXPECT_EQ(FindLanguage(0), nullptr);
  EXPECT_EQ(FindLanguage(31), nullptr);
  EXPECT_EQ(FindLanguage(-1), nullptr);
  EXPECT_EQ(FindLanguage(1)->columnKey, "en");
  EXPECT_EQ(FindLanguage(3)->handler, "KoreanLANGUAGE");
  EXPECT_EQ(FindLanguage(13)->columnKey, "hi");
  EXPECT_EQ(FindLanguage(14)->handler, "SERBOCROATIANLANGUAGE");
  EXPECT_EQ(FindLanguage(30)->columnKey, "zh-rtw");
  // adjacent_find compares neighbours only, so equal keys must first be sorted next to each other.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "column keys are distinct";
}

TEST(Languages, SystemLanguagesPickTheMenusColumn) {
  struct Want {
    SystemLanguage language;
    const char* key;
    int index;
  };
  // Several device languages may share a column: Unknown reads English, and plain Chinese reads
  // the simplified column, 29.
  for (const Want& w :
       {Want{SystemLanguage::English, "en", 1}, Want{SystemLanguage::Unknown, "en", 1},
        Want{SystemLanguage::French, "fr", 11}, Want{SystemLanguage::German, "de", 7},
        Want{SystemLanguage::Chinese, "zh-rcn", 29}, Want{SystemLanguage::ChineseSimplified, "zh-rcn", 29},
        Want{SystemLanguage::ChineseTraditional, "zh-rtw", 30}, Want{SystemLanguage::Arabic, "ar", 4},
        Want{SystemLanguage::SerboCroatian, "hr", 14}}) {
    const SystemLanguageEntry* e = FindSystemLanguage(w.language);
    ASSERT_NE(e, nullptr) << SystemLanguageName(w.language);
    EXPECT_EQ(e->columnKey, w.key);
    EXPECT_EQ(e->index, w.index);
  }
  // These have no row, so the lookup gives null; unlike Unknown, they do not fall back to English.
  for (SystemLanguage none :
       {SystemLanguage::Afrikaans, SystemLanguage::Basque, SystemLanguage::Belarusian, SystemLanguage::Bulgarian,
        SystemLanguage::Catalan, SystemLanguage::Estonian, SystemLanguage::Faroese, SystemLanguage::Icelandic,
        SystemLanguage::Latvian, SystemLanguage::Lithuanian, SystemLanguage::Slovenian, SystemLanguage::Ukrainian})
    EXPECT_EQ(FindSystemLanguage(none), nullptr) << SystemLanguageName(none);
  // Every row's key and index agree with the language table, each device language has
  // one row, and no device language leads to Hindi.
  std::vector<SystemLanguage> seen;
  // Walks the rows directly, because a lookup by language returns a single row and would hide a
  // duplicate.
  for (const SystemLanguageEntry& e : kSystemLanguages) {
    ASSERT_NE(FindLanguage(e.index), nullptr);
    EXPECT_EQ(FindLanguage(e.index)->columnKey, e.columnKey);
    EXPECT_NE(e.columnKey, "hi");
    // Only the language must be unique here, since indices such as 1 and 29 repeat.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), e.language), seen.end()) << SystemLanguageName(e.language);
    seen.push_back(e.language);
  }
}

}  // namespace
}  // namespace slant
