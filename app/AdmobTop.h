#pragma once
// The banner advert holder: one banner across the top of the screen for the whole run.
// The first holder registers itself and survives every scene load; every later copy (the
// menu scene loading again) finds it alive and destroys its own object.
#include <memory>

#include "engine/ads/BannerView.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace slant::app {

class AdmobTop : public Component {
  SLANT_COMPONENT(AdmobTop)
 public:
  // The registered holder; empty until the first holder is created.
  static inline Ref<AdmobTop> Instance{"Instance"};

  // The single-holder check.
  void Awake() override;
  // Requests the banner.
  void Start() override;

  // Asks the ads layer to show the banner; needs the banner (after the holder's start).
  void ShowBanner();
  // Hides the banner (nothing in the game calls this).
  void HideBanner();
  // Releases the banner (nothing in the game calls this).
  void AdTopDestroy();

  // The banner, or nullptr before the start; for tools and tests.
  const ads::BannerView* bannerView() const { return banner.get(); }

 private:
  // Creates the banner view at the top edge and asks for an advert into it.
  void RequestBanner();
  ads::BannerView& RequireBanner(const char* operation) const;

  std::unique_ptr<ads::BannerView> banner;
};

}  // namespace slant::app
