#pragma once
// What the ads layer knows of one banner; shared by its BannerView and the BannerSystem,
// so neither outlives the other's data.
#include <string>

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
  float loadRemaining = 0.0f;  // real seconds until a load in progress is ready
};

}  // namespace slant::ads::detail
