#include "engine/platform/android/AndroidPlatform.h"

#include <SDL.h>

namespace slant {

SystemLanguage AndroidPlatform::systemLanguage() const {
  if (languageOverride) return *languageOverride;
  SystemLanguage result = SystemLanguage::Unknown;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language)
      result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
  }
  return result;
}

}  // namespace slant
