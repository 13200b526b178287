/*
 * Works out the user's language from the locale variables and provides the clock, screen and
 * browser services through the standard library and SDL. For the language, control runs from
 * systemLanguage to LanguageFromEnvironment, which picks one locale name, then to
 * LanguageFromLocaleName, which splits it, and last to LanguageFromLocale, which looks up the
 * codes. AndroidPlatform enters at that last step with the codes SDL gives it.
 */
#include "engine/platform/desktop/DesktopPlatform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "engine/core/Debug.h"

namespace slant {

// Codes are compared exactly, so the language must be in lower case and the country in upper case.
// Several codes may share one language: "iw" and "he" both give Hebrew, and "nb", "nn" and "no"
// give Norwegian. A code not listed gives Unknown.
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
  // Chinese is the one language where the country matters, since it tells which script is used.
  // With no country, or one not named here, the result is plain Chinese.
  if (language == "zh") {
    if (country == "TW" || country == "HK" || country == "MO") return SystemLanguage::ChineseTraditional;
    if (country == "CN" || country == "SG") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const auto& [code, lang] : kCodes)
    if (code == language) return lang;
  return SystemLanguage::Unknown;
}

// Splits a name such as "pt_BR.UTF-8": the cut at the dot leaves "pt_BR", the language is "pt" and
// the country "BR", which gives Portuguese. When a separator is absent, find_first_of returns npos
// and substr keeps the whole text.
SystemLanguage LanguageFromLocaleName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));  // codeset and modifier say nothing of the language
  const std::size_t cut = name.find_first_of("_-");
  const std::string_view language = name.substr(0, cut);
  std::string_view country = cut == std::string_view::npos ? std::string_view{} : name.substr(cut + 1);
  if (language.size() < 2 || language.size() > 3) return SystemLanguage::Unknown;  // "C", "", ...
  // A script in place of the territory (zh-Hant, zh_Hans_CN) names the Chinese script itself.
  if (language == "zh" && country.size() >= 4) {
    // For "zh_Hans_CN" the rest is "Hans_CN", and its first four characters decide before any
    // country is looked at. "zh_TW" has only two characters there and goes on to the country
    // check.
    const std::string_view script = country.substr(0, 4);
    if (script == "Hant" || script == "hant") return SystemLanguage::ChineseTraditional;
    if (script == "Hans" || script == "hans") return SystemLanguage::ChineseSimplified;
  }
  // Drops whatever follows the country, so "TW-x" is looked up as "TW".
  country = country.substr(0, country.find_first_of("_-"));
  return LanguageFromLocale(language, country);
}

SystemLanguage LanguageFromEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                                       std::string_view language) {
  // The first variable that is not empty wins, in the order LC_ALL, LC_MESSAGES, LANG.
  const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  const std::string_view bare = locale.substr(0, locale.find_first_of(".@"));
  // With no locale, or with C or POSIX, the LANGUAGE list is ignored too. The codeset is cut off
  // first, so "C.UTF-8" counts as C.
  if (locale.empty() || bare == "C" || bare == "POSIX") return SystemLanguage::Unknown;
  // The first entry that is not empty decides. For ":de:en" the empty start is skipped and "de"
  // gives German. A list of nothing but colons runs out, and the locale itself is used below.
  while (!language.empty()) {
    const std::size_t colon = language.find(':');
    const std::string_view first = language.substr(0, colon);
    if (!first.empty()) return LanguageFromLocaleName(first);
    if (colon == std::string_view::npos) break;
    language.remove_prefix(colon + 1);
  }
  return LanguageFromLocaleName(locale);
}

SystemLanguage DesktopPlatform::systemLanguage() const {
  if (languageOverride) return *languageOverride;
  // An unset variable reads as an empty one. The views point into the environment's own text, so
  // they are used at once and not kept.
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string_view(v ? v : "");
  };
  return LanguageFromEnvironment(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"), env("LANGUAGE"));
}

std::int64_t DesktopPlatform::CurrentTimeMillis() const {
  using namespace std::chrono;
  // The system clock follows changes to the device's time, so two readings can go backwards and
  // their difference is not a reliable duration.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DesktopPlatform::SetSleepTimeoutNever() { SDL_DisableScreenSaver(); }

// The request has no effect here: DesktopHost sizes its window from HostConfig.
void DesktopPlatform::SetResolution(int width, int height, bool fullscreen) {
  (void)width;
  (void)height;
  (void)fullscreen;
}

// Failure to open the address is only logged, so the caller gets no sign of it.
void DesktopPlatform::OpenCheckedURL(const std::string& url) {
  // SDL hands the address to the desktop's own opener as one argument: no shell is involved.
  if (SDL_OpenURL(url.c_str()) != 0) Debug::LogError("could not open " + url + ": " + SDL_GetError());
}

}  // namespace slant
