#pragma once
// The banner-advertising layer's process-wide state, as a mobile ads service keeps it:
// whether the network can be reached, and a record of every call the layer received, in
// order, so a test can check what was asked of it and when.
//
// On the desktop an advert "loads" after kSimulatedLoadSeconds of real time and is drawn
// as a clearly marked test advert; without the network a load fails silently.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"

namespace slant::ads {

class MobileAds {
 public:
  // Real seconds between a load request and the advert being ready.
  static constexpr float kSimulatedLoadSeconds = 0.5f;

  // Without the network every load fails, silently (the host sets this for --no-network).
  static void SetNetworkAvailable(bool available);
  static bool networkAvailable();

  // Every call received, oldest first, for example "BannerView(unit-id, adaptive full
  // width, top)", "AdRequest.Builder()", "AdRequest.Builder.Build()", "BannerView.LoadAd",
  // "BannerView.Show".
  static const std::vector<std::string>& calls();
  // Clears the record, makes the network available again and removes an installed ad
  // network (a fresh process).
  static void Reset();

  // The layer's own parts record their calls here.
  static void Record(std::string call);

  // The real advertising SDK's adapter (AdNetwork.h); null hands the banners back to the
  // simulation. Banners take the network that is installed when they are created.
  static void SetNetwork(std::shared_ptr<AdNetwork> network);
  static const std::shared_ptr<AdNetwork>& network();
  // The network's report that the load of `banner` ended, with an advert or without one.
  // A report about a banner that is gone, destroyed or not loading is ignored.
  static void LoadFinished(int banner, bool loaded);
};

}  // namespace slant::ads
