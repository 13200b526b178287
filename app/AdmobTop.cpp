/*
 * Keeps a single banner holder alive across scene loads and passes show, hide and destroy calls on
 * to its banner view. The view is created in Start, so those calls throw std::logic_error before
 * then.
 */
#include "app/AdmobTop.h"

#include <stdexcept>
#include <string>

#include "app/Settings.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/core/Runtime.h"

namespace slant::app {

void AdmobTop::Awake() {
  // Returning here keeps a later copy from replacing Instance with an object that is being
  // destroyed.
  if (Instance) {
    Destroy(gameObject());
    return;
  }
  Instance = *this;
  runtime().DontDestroyOnLoad(gameObject());
}

void AdmobTop::Start() { RequestBanner(); }

void AdmobTop::RequestBanner() {
  // The ad unit is read here, so the settings must be in place before Start runs.
  banner = std::make_unique<ads::BannerView>(runtime(), Settings::Current().adUnitId, ads::AdSize::FullWidthAdaptive(),
                                             ads::AdPosition::Top);
  const ads::AdRequest request = ads::AdRequest::Builder().Build();
  banner->LoadAd(request);
}

ads::BannerView& AdmobTop::RequireBanner(const char* operation) const {
  if (!banner) throw std::logic_error(std::string(operation) + " needs the banner, which is created at the start");
  return *banner;
}

void AdmobTop::ShowBanner() { RequireBanner("ShowBanner").Show(); }
void AdmobTop::HideBanner() { RequireBanner("HideBanner").Hide(); }
void AdmobTop::AdTopDestroy() { RequireBanner("AdTopDestroy").Destroy(); }

}  // namespace slant::app
