#pragma once
// The platform on an Android phone, over SDL: the desktop platform's services (SDL opens
// web addresses and keeps the screen on there too) with the Android identity, and the
// device language as Android reports it (its preferred locales, which SDL reads from the
// phone's settings).
#include "engine/platform/desktop/DesktopPlatform.h"

namespace slant {

class AndroidPlatform : public DesktopPlatform {
 public:
  AndroidPlatform() { poseAsAndroid = true; }
  SystemLanguage systemLanguage() const override;
};

}  // namespace slant
