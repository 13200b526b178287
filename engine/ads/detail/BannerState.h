#pragma once
// What the ads layer knows of one banner; shared by its BannerView and the BannerSystem,
// so neither outlives the other's data.
#include <memory>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/BannerView.h"

namespace slant::ads::detail {

struct BannerState {
  std::string adUnitId;
  std::string unitLine;  // "Ad unit " and the id, as the test advert shows it
  AdSize size;
  AdPosition position = AdPosition::Top;
  BannerView::State state = BannerView::State::Empty;
  bool visible = true;
  float loadRemaining = 0.0f;          // real seconds until a load in progress is ready
  bool layerReserved = false;          // the renderer keeps room for the advert's image
  int warmSteps = 0;                   // steps of the test advert's text made ready ahead
  int id = 0;                          // the banner's number, as an ad network knows it
  std::shared_ptr<AdNetwork> network;  // the real SDK's adapter, or null for the simulation
};

// Numbers a new banner and keeps it findable by its number while it lives.
void RegisterBanner(const std::shared_ptr<BannerState>& banner);
std::shared_ptr<BannerState> FindBanner(int id);

}  // namespace slant::ads::detail
