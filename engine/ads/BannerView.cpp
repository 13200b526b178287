#include "engine/ads/BannerView.h"

#include <utility>

#include "engine/ads/BannerSystem.h"
#include "engine/ads/MobileAds.h"
#include "engine/ads/detail/BannerState.h"

namespace slant::ads {

BannerView::BannerView(Runtime& host, std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<detail::BannerState>()) {
  MobileAds::Record("BannerView(" + adUnitId + ", " + Describe(size) + ", " + Describe(position) + ")");
  state_->adUnitId = std::move(adUnitId);
  state_->unitLine = "Ad unit " + state_->adUnitId;
  state_->size = size;
  state_->position = position;
  BannerSystem::For(host).Add(state_);
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& request) {
  (void)request;  // default settings: nothing to pass on
  MobileAds::Record("BannerView.LoadAd");
  if (state_->state == State::Destroyed) return;
  if (!MobileAds::networkAvailable()) {
    state_->state = State::Failed;
    return;
  }
  state_->state = State::Loading;
  state_->loadRemaining = MobileAds::kSimulatedLoadSeconds;
}

void BannerView::Show() {
  MobileAds::Record("BannerView.Show");
  state_->visible = true;
}

void BannerView::Hide() {
  MobileAds::Record("BannerView.Hide");
  state_->visible = false;
}

void BannerView::Destroy() {
  MobileAds::Record("BannerView.Destroy");
  state_->state = State::Destroyed;
  state_->visible = false;
}

BannerView::State BannerView::state() const { return state_->state; }
bool BannerView::visible() const { return state_->visible; }
const std::string& BannerView::adUnitId() const { return state_->adUnitId; }
AdSize BannerView::size() const { return state_->size; }
AdPosition BannerView::position() const { return state_->position; }

const char* Describe(BannerView::State state) {
  switch (state) {
    case BannerView::State::Empty:
      return "empty";
    case BannerView::State::Loading:
      return "loading";
    case BannerView::State::Loaded:
      return "loaded";
    case BannerView::State::Failed:
      return "failed";
    case BannerView::State::Destroyed:
      return "destroyed";
  }
  return "?";
}

}  // namespace slant::ads
