#pragma once
// The platform on a desktop computer, over SDL. It can pose as Android so that the back
// key (Escape) and the Android-only paths can be played and tested.
#include <optional>

#include "engine/platform/Platform.h"

namespace slant {

class DesktopPlatform : public Platform {
 public:
  bool poseAsAndroid = false;
  // The language to report; when empty, the user's preferred locale decides.
  std::optional<SystemLanguage> languageOverride;

  bool IsAndroid() const override { return poseAsAndroid; }
  SystemLanguage systemLanguage() const override;
  std::string PackageIdentifier() const override { return "com.slantgame.slant"; }
  std::int64_t CurrentTimeMillis() const override;
  void SetSleepTimeoutNever() override;
  void SetResolution(int width, int height, bool fullscreen) override;

  // The last resolution asked for (the host applies it to the window).
  struct Resolution {
    int width = 0, height = 0;
    bool fullscreen = false;
  };
  std::optional<Resolution> requestedResolution;
  int screenSetups = 0;

 protected:
  void OpenCheckedURL(const std::string& url) override;
};

// Maps a locale's language code ("en", "ko", "zh" with region "TW", ...) to a system language.
SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country);

}  // namespace slant
