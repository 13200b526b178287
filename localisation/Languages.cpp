#include "localisation/Languages.h"

namespace slant {

const std::array<LanguageEntry, kLanguageCount> kLanguages = {{
    {1, "EnglishLANGUAGE", "en", "English"},
    {2, "JapaneseLANGUAGE", "ja", "Japanese"},
    {3, "KoreanLANGUAGE", "ko", "Korean"},
    {4, "ARABICLANGUAGE", "ar", "Arabic"},
    {5, "CZECHLANGUAGE", "cs", "Czech"},
    {6, "DANISHLANGUAGE", "da", "Danish"},
    {7, "GERMANLANGUAGE", "de", "German"},
    {8, "GREEKLANGUAGE", "el", "Greek"},
    {9, "SPANISHLANGUAGE", "es", "Spanish"},
    {10, "FINNISHLANGUAGE", "fi", "Finnish"},
    {11, "FRENCHLANGUAGE", "fr", "French"},
    {12, "HEBREWLANGUAGE", "he", "Hebrew"},
    {13, "HINDILANGUAGE", "hi", "Hindi"},
    {14, "SERBOCROATIANLANGUAGE", "hr", "Serbo-Croatian"},
    {15, "HUNGARIANLANGUAGE", "hu", "Hungarian"},
    {16, "INDONESIANLANGUAGE", "id", "Indonesian"},
    {17, "ITALIANLANGUAGE", "it", "Italian"},
    {18, "DUTCHLANGUAGE", "nl", "Dutch"},
    {19, "NORWEGIANLANGUAGE", "no", "Norwegian"},
    {20, "POLISHLANGUAGE", "pl", "Polish"},
    {21, "PORTUGUESELANGUAGE", "pt", "Portuguese"},
    {22, "ROMANIANLANGUAGE", "ro", "Romanian"},
    {23, "RUSSIANLANGUAGE", "ru", "Russian"},
    {24, "SLOVAKLANGUAGE", "sk", "Slovak"},
    {25, "SWEDISHLANGUAGE", "sv", "Swedish"},
    {26, "THAILANGUAGE", "th", "Thai"},
    {27, "TURKISHLANGUAGE", "tr", "Turkish"},
    {28, "VIETNAMESELANGUAGE", "vi", "Vietnamese"},
    {29, "CHINESESIMPLIFIEDLANGUAGE", "zh-rcn", "Chinese, simplified script"},
    {30, "CHINESETRADITIONALLANGUAGE", "zh-rtw", "Chinese, traditional script"},
}};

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
  if (index < 1 || index > kLanguageCount) return nullptr;
  return &kLanguages[static_cast<std::size_t>(index - 1)];
}

const SystemLanguageEntry* FindSystemLanguage(SystemLanguage language) {
  for (const SystemLanguageEntry& e : kSystemLanguages)
    if (e.language == language) return &e;
  return nullptr;
}

}  // namespace slant
