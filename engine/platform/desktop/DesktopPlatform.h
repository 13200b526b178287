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
  // The game's portrait resolution is its canvas, which the renderer always fits into the
  // window with letterboxing; the desktop keeps its window (full screen only with
  // --fullscreen), so there is nothing more to change here.
  void SetResolution(int width, int height, bool fullscreen) override;

 protected:
  void OpenCheckedURL(const std::string& url) override;
};

// Maps a locale's language code ("en", "ko", "zh" with region "TW", ...) to a system language.
SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country);

}  // namespace slant
