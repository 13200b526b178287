/*
 * Each request is recorded first, then changes the one BannerState that the BannerSystem also
 * sees, and is then passed on to the ad network if the banner has one. The network is taken once,
 * in the constructor, so a later SetNetwork does not move an existing banner. A load only begins
 * here: LoadAd sets the state and the time left, and the end of the load is written into the same
 * state from outside this class.
 */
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
  // Registration gives the state its id, so it must come before CreateBanner, which hands that id
  // to the network.
  detail::RegisterBanner(state_);
  state_->network = MobileAds::network();
  if (state_->network) state_->network->CreateBanner(state_->id, state_->adUnitId, size, position);
  BannerSystem::For(host).Add(state_);
}

BannerView::~BannerView() {
  // The SDK's view goes with the banner that asked for it.
  if (state_->network && state_->state != State::Destroyed) state_->network->DestroyBanner(state_->id);
}

void BannerView::LoadAd(const AdRequest& request) {
  (void)request;  // default settings: nothing to pass on
  MobileAds::Record("BannerView.LoadAd");
  if (state_->state == State::Destroyed) return;
  // This applies with an installed network too, which is then not asked. An advert that was
  // already loaded also gives way to Failed.
  if (!MobileAds::networkAvailable()) {
    state_->state = State::Failed;
    return;
  }
  state_->state = State::Loading;
  state_->loadRemaining = MobileAds::kSimulatedLoadSeconds;
  // The state is already Loading here because LoadFinished ignores a banner in any other state, so
  // even a report made from inside this call counts.
  if (state_->network) state_->network->LoadBanner(state_->id);  // it reports back when done
}

void BannerView::Show() {
  MobileAds::Record("BannerView.Show");
  if (state_->state == State::Destroyed) return;
  state_->visible = true;
  if (state_->network) state_->network->ShowBanner(state_->id);
}

void BannerView::Hide() {
  MobileAds::Record("BannerView.Hide");
  if (state_->state == State::Destroyed) return;
  state_->visible = false;
  if (state_->network) state_->network->HideBanner(state_->id);
}

void BannerView::Destroy() {
  MobileAds::Record("BannerView.Destroy");
  if (state_->state == State::Destroyed) return;
  // Once the state is Destroyed, the destructor does not ask the network to destroy the same
  // banner twice.
  state_->state = State::Destroyed;
  state_->visible = false;
  if (state_->network) state_->network->DestroyBanner(state_->id);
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
