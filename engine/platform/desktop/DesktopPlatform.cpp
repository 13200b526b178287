#include "engine/platform/desktop/DesktopPlatform.h"

#include <SDL.h>

#include <chrono>
#include <utility>

#include "engine/core/Debug.h"

namespace slant {

SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country) {
  static constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
      {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
      {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
      {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  if (language == "zh") {
    if (country == "TW" || country == "HK" || country == "MO") return SystemLanguage::ChineseTraditional;
    if (country == "CN" || country == "SG") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const auto& [code, lang] : kCodes)
    if (code == language) return lang;
  return SystemLanguage::Unknown;
}

SystemLanguage DesktopPlatform::systemLanguage() const {
  if (languageOverride) return *languageOverride;
  SystemLanguage result = SystemLanguage::Unknown;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language)
      result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
  }
  return result;
}

std::int64_t DesktopPlatform::CurrentTimeMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DesktopPlatform::SetSleepTimeoutNever() { SDL_DisableScreenSaver(); }

void DesktopPlatform::SetResolution(int width, int height, bool fullscreen) {
  (void)width;
  (void)height;
  (void)fullscreen;
}

void DesktopPlatform::OpenCheckedURL(const std::string& url) {
  // SDL hands the address to the desktop's own opener as one argument: no shell is involved.
  if (SDL_OpenURL(url.c_str()) != 0) Debug::LogError("could not open " + url + ": " + SDL_GetError());
}

}  // namespace slant
