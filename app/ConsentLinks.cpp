/*
 * Each handler reads the current settings when called, so an address replaced by SetCurrent is
 * used from then on.
 */
#include "app/ConsentLinks.h"

#include "app/Settings.h"
#include "engine/platform/Platform.h"

namespace slant::app {

void ConsentLinks::TermsOfServiceLink() { platform().OpenURL(Settings::Current().termsOfServiceUrl); }
void ConsentLinks::PrivacyPolicyLink() { platform().OpenURL(Settings::Current().privacyPolicyUrl); }

}  // namespace slant::app
