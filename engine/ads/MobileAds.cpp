/*
 * Two process-wide objects hold the state here: a Service with the settings, the call record and
 * the installed network, and a Registry that finds banners by number. A banner is registered as it
 * is created; a network later reports with that number, and LoadFinished looks the banner up and
 * settles its state. The registry holds weak references, so it keeps no banner alive.
 */
#include "engine/ads/MobileAds.h"

#include <string>
#include <utility>

#include "engine/ads/AdRequest.h"
#include "engine/ads/detail/BannerState.h"

namespace slant::ads {
namespace {
struct Service {
  bool network = true;
  std::vector<std::string> calls;
  std::shared_ptr<AdNetwork> adNetwork;
};
// Every banner by its number, for the network's reports; numbers are never reused.
struct Registry {
  int nextId = 1;
  std::vector<std::weak_ptr<detail::BannerState>> banners;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
Service& TheService() {
  static Service s;
  return s;
}
}  // namespace

namespace detail {
void RegisterBanner(const std::shared_ptr<BannerState>& banner) {
  Registry& r = TheRegistry();
  // Entries of banners that are gone are swept out at each registration, so the list does not grow
  // with every banner ever made.
  std::erase_if(r.banners, [](const auto& w) { return w.expired(); });
  banner->id = r.nextId++;
  r.banners.push_back(banner);
}

std::shared_ptr<BannerState> FindBanner(int id) {
  for (const auto& w : TheRegistry().banners)
    if (auto b = w.lock(); b && b->id == id) return b;
  return nullptr;
}
}  // namespace detail

void MobileAds::SetNetworkAvailable(bool available) { TheService().network = available; }
bool MobileAds::networkAvailable() { return TheService().network; }
const std::vector<std::string>& MobileAds::calls() { return TheService().calls; }
// Only the Service starts afresh. The registry and its numbering carry on, and banners already
// created keep the network they took.
void MobileAds::Reset() { TheService() = Service{}; }
void MobileAds::Record(std::string call) { TheService().calls.push_back(std::move(call)); }
void MobileAds::SetNetwork(std::shared_ptr<AdNetwork> network) { TheService().adNetwork = std::move(network); }
const std::shared_ptr<AdNetwork>& MobileAds::network() { return TheService().adNetwork; }

void MobileAds::LoadFinished(int banner, bool loaded) {
  Record("LoadFinished(" + std::to_string(banner) + ", " + (loaded ? "loaded" : "failed") + ")");
  const std::shared_ptr<detail::BannerState> b = detail::FindBanner(banner);
  // A banner without a network belongs to the simulation, so a report cannot end its load. The
  // call is recorded even when it is ignored here.
  if (!b || !b->network || b->state != BannerView::State::Loading) return;
  b->state = loaded ? BannerView::State::Loaded : BannerView::State::Failed;
}

AdRequest::Builder::Builder() { MobileAds::Record("AdRequest.Builder()"); }

AdRequest AdRequest::Builder::Build() const {
  MobileAds::Record("AdRequest.Builder.Build()");
  return AdRequest();
}

}  // namespace slant::ads
