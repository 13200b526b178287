// The place where a real advertising SDK joins the banner layer: with an ad network
// installed, every banner call reaches it under the banner's number, its load reports
// decide the banner's state, and the layer neither simulates nor draws a test advert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAds.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestRuntime.h"

namespace slant::ads {
namespace {

using State = BannerView::State;

// Records what the SDK would have been asked.
class RecordingNetwork : public AdNetwork {
 public:
  std::vector<std::string> calls;
  void CreateBanner(int banner, const std::string& adUnitId, AdSize size, AdPosition position) override {
    calls.push_back("create " + std::to_string(banner) + " " + adUnitId + " " + Describe(size) + " " +
                    Describe(position));
  }
  void LoadBanner(int banner) override { calls.push_back("load " + std::to_string(banner)); }
  void ShowBanner(int banner) override { calls.push_back("show " + std::to_string(banner)); }
  void HideBanner(int banner) override { calls.push_back("hide " + std::to_string(banner)); }
  void DestroyBanner(int banner) override { calls.push_back("destroy " + std::to_string(banner)); }
};

class AdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MobileAds::Reset();
    MobileAds::SetNetwork(network);
    auto owned = std::make_unique<NullRenderer>(Vec2{1080, 1920});
    renderer = owned.get();
    t.AddRenderer(std::move(owned));
  }
  void TearDown() override { MobileAds::Reset(); }
  // The number the network was given for the last banner created.
  int LastBanner() const {
    const std::string& c = network->calls.at(network->calls.size() - 1);
    return std::stoi(c.substr(c.find(' ') + 1));
  }

  std::shared_ptr<RecordingNetwork> network = std::make_shared<RecordingNetwork>();
  NullRenderer* renderer = nullptr;
  TestRuntime t;
};

TEST_F(AdNetworkTest, EveryCallReachesTheNetworkAndItsReportDecidesTheLoad) {
  auto banner = std::make_unique<BannerView>(t.runtime, "unit-7", AdSize::FullWidthAdaptive(), AdPosition::Top);
  const int id = LastBanner();
  banner->LoadAd(AdRequest::Builder().Build());
  t.Step(60);  // a second: the simulation would have loaded long ago
  EXPECT_EQ(banner->state(), State::Loading) << "the network reports its own loads";
  MobileAds::LoadFinished(id, true);
  EXPECT_EQ(banner->state(), State::Loaded);
  t.Step();
  EXPECT_TRUE(renderer->texts.empty()) << "the SDK shows the advert; no test advert is drawn";
  banner->Hide();
  banner->Show();
  banner->Destroy();
  banner->Show();  // ignored once destroyed
  const std::string n = std::to_string(id);
  EXPECT_EQ(network->calls, (std::vector<std::string>{"create " + n + " unit-7 adaptive full width top", "load " + n,
                                                      "hide " + n, "show " + n, "destroy " + n}));
  banner.reset();
  EXPECT_EQ(network->calls.back(), "destroy " + n) << "destroyed once only";
}

TEST_F(AdNetworkTest, ReportsAboutOtherBannersOrLateOnesChangeNothing) {
  auto first = std::make_unique<BannerView>(t.runtime, "a", AdSize::Banner(), AdPosition::Top);
  const int a = LastBanner();
  auto second = std::make_unique<BannerView>(t.runtime, "b", AdSize::Banner(), AdPosition::Top);
  const int b = LastBanner();
  EXPECT_NE(a, b);
  first->LoadAd(AdRequest::Builder().Build());
  MobileAds::LoadFinished(b, true);     // not loading
  MobileAds::LoadFinished(9999, true);  // no such banner
  EXPECT_EQ(first->state(), State::Loading);
  EXPECT_EQ(second->state(), State::Empty);
  MobileAds::LoadFinished(a, false);
  EXPECT_EQ(first->state(), State::Failed);
  first->Destroy();
  MobileAds::LoadFinished(a, true);
  EXPECT_EQ(first->state(), State::Destroyed);
  second.reset();
  MobileAds::LoadFinished(b, true);  // the banner is gone
}

}  // namespace
}  // namespace slant::ads
