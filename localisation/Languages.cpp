/*
 * Turns a stored language number into the column of the localisation tables to read.
 * ChooseLanguage first tries the number as a position in kLanguages and, only when it is 0, looks
 * the device language up in kSystemLanguages. Both ways give a column key and an index, so the two
 * tables must agree on them. The keys are views of string literals, so a choice stays valid
 * however long it is kept.
 */
#include "localisation/Languages.h"

namespace slant {

// FindLanguage reaches a row by position, so element n - 1 must hold index n; moving a row would
// make a stored number pick another language.
const std::array<LanguageEntry, kLanguageCount> kLanguages = {{
    {1, "EnglishLANGUAGE", "en", "English", "English"},
    {2, "JapaneseLANGUAGE", "ja", "Japanese", "日本語"},
    {3, "KoreanLANGUAGE", "ko", "Korean", "한국어"},
    {4, "ARABICLANGUAGE", "ar", "Arabic", "العربية"},
    {5, "CZECHLANGUAGE", "cs", "Czech", "Čeština"},
    {6, "DANISHLANGUAGE", "da", "Danish", "Dansk"},
    {7, "GERMANLANGUAGE", "de", "German", "Deutsch"},
    {8, "GREEKLANGUAGE", "el", "Greek", "Ελληνικά"},
    {9, "SPANISHLANGUAGE", "es", "Spanish", "Español"},
    {10, "FINNISHLANGUAGE", "fi", "Finnish", "Suomi"},
    {11, "FRENCHLANGUAGE", "fr", "French", "Français"},
    {12, "HEBREWLANGUAGE", "he", "Hebrew", "עברית"},
    {13, "HINDILANGUAGE", "hi", "Hindi", "हिन्दी"},
    {14, "SERBOCROATIANLANGUAGE", "hr", "Serbo-Croatian", "Srpskohrvatski"},
    {15, "HUNGARIANLANGUAGE", "hu", "Hungarian", "Magyar"},
    {16, "INDONESIANLANGUAGE", "id", "Indonesian", "Bahasa Indonesia"},
    {17, "ITALIANLANGUAGE", "it", "Italian", "Italiano"},
    {18, "DUTCHLANGUAGE", "nl", "Dutch", "Nederlands"},
    {19, "NORWEGIANLANGUAGE", "no", "Norwegian", "Norsk"},
    {20, "POLISHLANGUAGE", "pl", "Polish", "Polski"},
    {21, "PORTUGUESELANGUAGE", "pt", "Portuguese", "Português"},
    {22, "ROMANIANLANGUAGE", "ro", "Romanian", "Română"},
    {23, "RUSSIANLANGUAGE", "ru", "Russian", "Русский"},
    {24, "SLOVAKLANGUAGE", "sk", "Slovak", "Slovenčina"},
    {25, "SWEDISHLANGUAGE", "sv", "Swedish", "Svenska"},
    {26, "THAILANGUAGE", "th", "Thai", "ไทย"},
    {27, "TURKISHLANGUAGE", "tr", "Turkish", "Türkçe"},
    {28, "VIETNAMESELANGUAGE", "vi", "Vietnamese", "Tiếng Việt"},
    {29, "CHINESESIMPLIFIEDLANGUAGE", "zh-rcn", "Chinese, simplified script", "简体中文"},
    {30, "CHINESETRADITIONALLANGUAGE", "zh-rtw", "Chinese, traditional script", "繁體中文"},
}};

// Key and index repeat those of a kLanguages row and must change together with it: Korean gives
// "ko" and 3, like the third row there. Two device languages may share a target, as Chinese and
// ChineseSimplified share 29.
const std::array<SystemLanguageEntry, 31> kSystemLanguages = {{
    {SystemLanguage::English, "en", 1},
    {SystemLanguage::Unknown, "en", 1},
    {SystemLanguage::Korean, "ko", 3},
    {SystemLanguage::Japanese, "ja", 2},
    {SystemLanguage::French, "fr", 11},
    {SystemLanguage::Italian, "it", 17},
    {SystemLanguage::Spanish, "es", 9},
    {SystemLanguage::Indonesian, "id", 16},
    {SystemLanguage::Portuguese, "pt", 21},
    {SystemLanguage::Russian, "ru", 23},
    {SystemLanguage::Thai, "th", 26},
    {SystemLanguage::Turkish, "tr", 27},
    {SystemLanguage::Chinese, "zh-rcn", 29},
    {SystemLanguage::ChineseSimplified, "zh-rcn", 29},
    {SystemLanguage::ChineseTraditional, "zh-rtw", 30},
    {SystemLanguage::German, "de", 7},
    {SystemLanguage::Vietnamese, "vi", 28},
    {SystemLanguage::Dutch, "nl", 18},
    {SystemLanguage::Greek, "el", 8},
    {SystemLanguage::Hebrew, "he", 12},
    {SystemLanguage::Hungarian, "hu", 15},
    {SystemLanguage::Norwegian, "no", 19},
    {SystemLanguage::Polish, "pl", 20},
    {SystemLanguage::Danish, "da", 6},
    {SystemLanguage::Czech, "cs", 5},
    {SystemLanguage::Finnish, "fi", 10},
    {SystemLanguage::Romanian, "ro", 22},
    {SystemLanguage::Swedish, "sv", 25},
    {SystemLanguage::Slovak, "sk", 24},
    {SystemLanguage::SerboCroatian, "hr", 14},
    {SystemLanguage::Arabic, "ar", 4},
}};

const LanguageEntry* FindLanguage(int index) {
  // Tested while still signed, because 0 - 1 would become a huge position once cast to
  // std::size_t. Index 30 passes and reads element 29.
  if (index < 1 || index > kLanguageCount) return nullptr;
  return &kLanguages[static_cast<std::size_t>(index - 1)];
}

const SystemLanguageEntry* FindSystemLanguage(SystemLanguage language) {
  for (const SystemLanguageEntry& e : kSystemLanguages)
    if (e.language == language) return &e;
  return nullptr;
}

std::optional<LanguageChoice> ChooseLanguage(std::int32_t languageStats, const Platform& platform) {
  if (const LanguageEntry* picked = FindLanguage(languageStats))
    return LanguageChoice{picked->columnKey, picked->index};
  // FindLanguage fails for 0 as well as for numbers out of range, and this tells them apart: 31 or
  // -1 stops here instead of falling back to the device language.
  if (languageStats != 0) return std::nullopt;
  // Unknown has a row and so gives English; only a language without a row falls through to no
  // choice.
  if (const SystemLanguageEntry* device = FindSystemLanguage(platform.systemLanguage()))
    return LanguageChoice{device->columnKey, device->index};
  return std::nullopt;
}

}  // namespace slant
