#include "engine/ads/MobileAds.h"

#include <utility>

#include "engine/ads/AdRequest.h"

namespace slant::ads {
namespace {
struct Service {
  bool network = true;
  std::vector<std::string> calls;
};
Service& TheService() {
  static Service s;
  return s;
}
}  // namespace

void MobileAds::SetNetworkAvailable(bool available) { TheService().network = available; }
bool MobileAds::networkAvailable() { return TheService().network; }
const std::vector<std::string>& MobileAds::calls() { return TheService().calls; }
void MobileAds::Reset() { TheService() = Service{}; }
void MobileAds::Record(std::string call) { TheService().calls.push_back(std::move(call)); }

AdRequest::Builder::Builder() { MobileAds::Record("AdRequest.Builder()"); }

AdRequest AdRequest::Builder::Build() const {
  MobileAds::Record("AdRequest.Builder.Build()");
  return AdRequest();
}

}  // namespace slant::ads
