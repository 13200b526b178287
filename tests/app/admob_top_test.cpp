// The banner advert holder: one holder for the whole run, surviving loads, and the banner
// requested from the ads layer in its order, with the configured ad unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdmobTop.h"
#include "app/AppFrame.h"
#include "app/Settings.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"

namespace slant::app {
namespace {

using ads::BannerView;
using ads::MobileAds;

class AdmobTopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings::Current();
    Settings s = Settings::BuiltIn();
    s.adUnitId = "unit-top-1";
    Settings::SetCurrent(s);
    MobileAds::Reset();
    // A menu that places the holder in a root object of its own, and a play scene without one.
    t.AddScene(kMainScene, [](Scene& s) {
      s.CreateObject("AdmobTop").AddComponent<AdmobTop>();
      s.CreateObject("Menu");
    });
    t.AddScene(kGameScene, [](Scene& s) { s.CreateObject("Play"); });
  }
  void TearDown() override {
    Settings::SetCurrent(saved_);
    MobileAds::Reset();
  }

  void Load(const char* scene) {
    t.runtime.LoadScene(scene);
    t.Step();  // the load happens at the end of this frame
    t.Step();  // the new scene's first frame
  }
  int Holders() const {
    int n = 0;
    for (Component* c : t.runtime.components())
      if (dynamic_cast<AdmobTop*>(c)) ++n;
    return n;
  }
  int BannersCreated() const {
    int n = 0;
    for (const auto& call : MobileAds::calls())
      if (call.rfind("BannerView(", 0) == 0) ++n;
    return n;
  }

  TestRuntime t;

 private:
  Settings saved_;
};

TEST_F(AdmobTopTest, RequestsTheBannerInOrderAtItsStart) {
  t.Boot(kMainScene);
  EXPECT_TRUE(MobileAds::calls().empty()) << "nothing is requested before the start";
  t.Step();
  EXPECT_EQ(MobileAds::calls(),
            (std::vector<std::string>{"BannerView(unit-top-1, adaptive full width, top)", "AdRequest.Builder()",
                                      "AdRequest.Builder.Build()", "BannerView.LoadAd"}));
  ASSERT_NE(AdmobTop::Instance.get(), nullptr);
  EXPECT_EQ(AdmobTop::Instance->bannerView()->state(), BannerView::State::Loading);
  t.RunFor(1.0f);
  EXPECT_EQ(AdmobTop::Instance->bannerView()->state(), BannerView::State::Loaded);
}

TEST_F(AdmobTopTest, OneHolderAfterTheMenuLoadsThreeTimes) {
  t.Boot(kMainScene);
  t.Step();
  AdmobTop* first = AdmobTop::Instance.get();
  ASSERT_NE(first, nullptr);
  const BannerView* firstBanner = first->bannerView();

  Load(kGameScene);
  EXPECT_EQ(AdmobTop::Instance.get(), first) << "the holder survives the play scene";
  EXPECT_EQ(t.runtime.Find("Menu"), nullptr) << "only the holder survives";
  Load(kMainScene);
  Load(kGameScene);
  Load(kMainScene);

  EXPECT_EQ(Holders(), 1);
  EXPECT_EQ(AdmobTop::Instance.get(), first);
  EXPECT_EQ(first->bannerView(), firstBanner);
  EXPECT_EQ(BannersCreated(), 1) << "the copies destroyed themselves before their start";
  int holderObjects = 0;
  for (Object* r : t.runtime.roots()) holderObjects += r->name() == "AdmobTop";
  EXPECT_EQ(holderObjects, 1);
  EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST_F(AdmobTopTest, ShowBannerNeedsTheBannerOfTheStart) {
  t.Boot(kMainScene);
  AdmobTop& holder = *AdmobTop::Instance;
  EXPECT_THROW(holder.ShowBanner(), std::logic_error);
  t.Step();
  holder.ShowBanner();
  EXPECT_EQ(MobileAds::calls().back(), "BannerView.Show");
}

TEST_F(AdmobTopTest, WithoutTheNetworkTheBannerFailsAndNothingElseChanges) {
  MobileAds::SetNetworkAvailable(false);
  t.Boot(kMainScene);
  t.RunFor(1.0f);
  EXPECT_EQ(AdmobTop::Instance->bannerView()->state(), BannerView::State::Failed);
  Load(kGameScene);
  Load(kMainScene);
  EXPECT_EQ(Holders(), 1);
  EXPECT_EQ(BannersCreated(), 1) << "a failed load is not retried";
  EXPECT_TRUE(t.log.lines.empty());
}

// The real scenes both place a holder, so a run that starts in the play scene has its
// banner too; whichever comes first stays the only one.
TEST(AdmobTopInTheRealScenes, StartingInThePlaySceneKeepsOneHolderAcrossTheLoop) {
  MobileAds::Reset();
  TestRuntime t;
  t.AddScene(kConsentScene, scenes::BuildConsentScene);
  t.AddScene(kMainScene, scenes::BuildMainScene);
  t.AddScene(kGameScene, scenes::BuildGameScene);
  t.Boot(kGameScene);
  t.Step();
  AdmobTop* first = AdmobTop::Instance.get();
  ASSERT_NE(first, nullptr);
  for (const char* scene : {kMainScene, kGameScene, kMainScene}) {
    t.runtime.LoadScene(scene);
    t.Step(2);
  }
  EXPECT_EQ(AdmobTop::Instance.get(), first);
  int holders = 0, banners = 0;
  for (Component* c : t.runtime.components()) holders += dynamic_cast<AdmobTop*>(c) != nullptr;
  for (const auto& call : MobileAds::calls()) banners += call.rfind("BannerView(", 0) == 0;
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(banners, 1);
  MobileAds::Reset();
}

}  // namespace
}  // namespace slant::app
