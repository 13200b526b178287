#pragma once
// The platform on a desktop computer, over SDL. It can pose as Android so that the back
// key (Escape) and the Android-only paths can be played and tested.
#include <optional>

#include "engine/platform/Platform.h"

namespace slant {

class DesktopPlatform : public Platform {
 public:
  bool poseAsAndroid = false;
  // The language to report; when empty, the environment's message language decides
  // (LanguageFromEnvironment over LC_ALL, LC_MESSAGES, LANG and LANGUAGE).
  std::optional<SystemLanguage> languageOverride;

  bool IsAndroid() const override { return poseAsAndroid; }
  SystemLanguage systemLanguage() const override;
  std::string PackageIdentifier() const override { return "com.slantgame.slant"; }
  std::int64_t CurrentTimeMillis() const override;
  void SetSleepTimeoutNever() override;
  // The game's portrait resolution is its canvas, which the renderer always fits into the
  // window with letterboxing; the desktop keeps its window (full screen only with
  // --fullscreen), so there is nothing more to change here.
  void SetResolution(int width, int height, bool fullscreen) override;

 protected:
  void OpenCheckedURL(const std::string& url) override;
};

// Maps a locale's language code ("en", "ko", "zh" with region "TW", ...) to a system language.
SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country);

// Maps a locale name as the environment writes it, language[_territory][.codeset][@modifier]
// ("zh_TW.UTF-8", "pt_BR", "nb_NO.utf8", "sr_RS@latin"; a hyphen for the underscore and a
// script in place of the territory, "zh-Hant", are taken too), to a system language. "C",
// "POSIX" and names without a language code are a language the platform cannot name.
SystemLanguage LanguageFromLocaleName(std::string_view name);

// The language the user reads messages in, found the way the C library finds it: the locale
// is the first set of LC_ALL, LC_MESSAGES and LANG; unless that is unset, "C" or "POSIX",
// the first entry of the colon-separated LANGUAGE list wins over it. Each argument is the
// variable's value, empty when unset.
SystemLanguage LanguageFromEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                                       std::string_view language);

}  // namespace slant
