#pragma once
// AdNetwork: where a real advertising SDK joins the banner layer.
//
// The layer keeps its record and its banners' state as always. With a network installed
// (MobileAds::SetNetwork, on a phone the Android host's adapter to the SDK's banner view),
// every banner call is handed on to it, the SDK shows the advert in a view of its own over
// the game, and the network reports the outcome of each load with MobileAds::LoadFinished;
// the layer then neither simulates the load nor draws a test advert. Without one (the
// desktop, tests) a load takes MobileAds::kSimulatedLoadSeconds and the advert is a clearly
// marked test advert drawn over the canvas.
#include <string>

#include "engine/ads/AdSize.h"

namespace slant::ads {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // `banner` names one banner for the life of the process; every later call about it uses it.
  virtual void CreateBanner(int banner, const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual void LoadBanner(int banner) = 0;
  virtual void ShowBanner(int banner) = 0;
  virtual void HideBanner(int banner) = 0;
  virtual void DestroyBanner(int banner) = 0;
};

}  // namespace slant::ads
