#pragma once
// The consent screen's two links: they open the terms of service and the privacy policy
// that the player is asked to accept, at the addresses the settings give (the same the
// menu opens), through the platform's checked opener, which refuses and logs anything but
// an http or https address.
#include "engine/core/Component.h"

namespace slant::app {

class ConsentLinks : public Component {
  SLANT_COMPONENT(ConsentLinks)
 public:
  void TermsOfServiceLink();
  void PrivacyPolicyLink();
};

}  // namespace slant::app
