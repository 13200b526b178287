#pragma once
// The platform on an Android phone, over SDL: the desktop platform's services (SDL opens
// web addresses and keeps the screen on there too) with the Android identity, and the
// device language as Android reports it (its preferred locales, which SDL reads from the
// phone's settings), and the package identifier as the running app reports it
// (Context.getPackageName(), so a build whose application id has a suffix restarts itself).
#include <optional>
#include <string>

#include "engine/platform/desktop/DesktopPlatform.h"

namespace slant {

class AndroidPlatform : public DesktopPlatform {
 public:
  AndroidPlatform() { poseAsAndroid = true; }
  SystemLanguage systemLanguage() const override;
  // On a phone, the running app's package (read once); elsewhere the desktop's.
  std::string PackageIdentifier() const override;
  // On a phone, a one-shot vibration through the activity's vibrator service; a failure is
  // logged and the game goes on. Elsewhere nothing.
  void Vibrate(int milliseconds) override;

 private:
  mutable std::optional<std::string> packageName_;
};

}  // namespace slant
