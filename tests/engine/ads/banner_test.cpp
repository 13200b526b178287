// The banner-advertising layer: adaptive sizes, the call record, the simulated load (real
// time, not game time), the silent failure without the network, and the test advert drawn
// over the UI canvas across the top of the app's screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/BannerSystem.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Time.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace slant::ads {
namespace {

using State = BannerView::State;

struct HeightCase {
  Vec2 screen;
  float height;
};

class AdaptiveHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(AdaptiveHeight, IsATenthOfTheScreenWithin50And90Dp) {
  EXPECT_FLOAT_EQ(AdaptiveBannerHeight(GetParam().screen), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Screens, AdaptiveHeight,
                         ::testing::Values(HeightCase{{1080, 1920}, 192},  // the game's canvas: 64 dp
                                           HeightCase{{720, 1280}, 128},   // 2 px per dp, same shape
                                           HeightCase{{1080, 1200}, 150},  // short screen: held at 50 dp
                                           HeightCase{{1080, 3600}, 270},  // tall screen: held at 90 dp
                                           HeightCase{{405, 720}, 72}));   // a small window

TEST(BannerRectTest, FullWidthAtTheTopOrTheBottomOfTheScreen) {
  const Rect screen{100, 0, 1080, 1920};
  EXPECT_EQ(BannerRect(screen, AdSize::FullWidthAdaptive(), AdPosition::Top), (Rect{100, 0, 1080, 192}));
  EXPECT_EQ(BannerRect(screen, AdSize::FullWidthAdaptive(), AdPosition::Bottom), (Rect{100, 1728, 1080, 192}));
  // A fixed 320 x 50 dp banner is centred across the screen.
  EXPECT_EQ(BannerRect(screen, AdSize::Banner(), AdPosition::Top), (Rect{160, 0, 960, 150}));
}

class BannerTest : public ::testing::Test {
 protected:
  void SetUp() override { MobileAds::Reset(); }
  void TearDown() override { MobileAds::Reset(); }

  std::unique_ptr<BannerView> LoadedRequest() {
    auto banner = std::make_unique<BannerView>(t.runtime, "unit-1", AdSize::FullWidthAdaptive(), AdPosition::Top);
    banner->LoadAd(AdRequest::Builder().Build());
    return banner;
  }

  TestRuntime t;
};

TEST_F(BannerTest, RecordsEveryCallInOrder) {
  auto banner = LoadedRequest();
  banner->Hide();
  banner->Show();
  banner->Destroy();
  EXPECT_EQ(MobileAds::calls(),
            (std::vector<std::string>{"BannerView(unit-1, adaptive full width, top)", "AdRequest.Builder()",
                                      "AdRequest.Builder.Build()", "BannerView.LoadAd", "BannerView.Hide",
                                      "BannerView.Show", "BannerView.Destroy"}));
}

TEST_F(BannerTest, LoadsAfterHalfASecondOfRealTimeEvenWhileTheGameIsFrozen) {
  auto banner = LoadedRequest();
  EXPECT_EQ(banner->state(), State::Loading);
  Time::timeScale = 0.0f;  // a paused game does not hold the advert up
  t.Step(24);              // 0.4 s
  EXPECT_EQ(banner->state(), State::Loading);
  t.Step(12);  // 0.6 s
  EXPECT_EQ(banner->state(), State::Loaded);
  EXPECT_TRUE(banner->visible());  // a banner shows once loaded, without a show request
  Time::timeScale = 1.0f;
}

TEST_F(BannerTest, WithoutTheNetworkTheLoadFailsSilently) {
  MobileAds::SetNetworkAvailable(false);
  auto banner = LoadedRequest();
  t.Step(60);
  EXPECT_EQ(banner->state(), State::Failed);
  EXPECT_TRUE(t.log.lines.empty());
}

TEST_F(BannerTest, TheNetworkGoingDownDuringALoadFailsIt) {
  auto banner = LoadedRequest();
  t.Step(6);
  MobileAds::SetNetworkAvailable(false);
  t.Step(60);
  EXPECT_EQ(banner->state(), State::Failed);
}

TEST_F(BannerTest, ADestroyedBannerIgnoresLaterRequests) {
  auto banner = LoadedRequest();
  banner->Destroy();
  banner->LoadAd(AdRequest::Builder().Build());
  t.Step(60);
  EXPECT_EQ(banner->state(), State::Destroyed);
  EXPECT_EQ(t.runtime.GetSystem<BannerSystem>()->liveBanners(), 0);
}

// With a renderer: the advert is drawn after the UI canvas, across the top of the part of
// the output that shows the app.
class BannerDrawTest : public BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    auto owned = std::make_unique<NullRenderer>(Vec2{1280, 1920});  // bars of 100 px left and right
    renderer = owned.get();
    t.AddRenderer(std::move(owned));
    // A canvas element covering the whole screen, as every scene has.
    Object& panel = t.runtime.CreateObject("Canvas");
    auto& rt = panel.AddComponent<RectTransform>();
    rt.sizeDelta = {UICanvas::kWidth, UICanvas::kHeight};
    panel.AddComponent<Image>().color = {10, 20, 30, 255};
  }

  // Index in this frame's shapes of the first one covering `r`, or -1.
  int ShapeCovering(Rect r) const {
    for (std::size_t i = 0; i < renderer->shapes.size(); ++i) {
      const ShapeDraw& s = renderer->shapes[i];
      if (s.kind == ShapeKind::Rect && s.size == Vec2{r.w, r.h} && s.centre == Vec2{r.x + r.w / 2, r.y + r.h / 2})
        return static_cast<int>(i);
    }
    return -1;
  }
  bool DrewText(const std::string& text) const {
    for (const auto& d : renderer->texts)
      if (d.text == text) return true;
    return false;
  }

  NullRenderer* renderer = nullptr;
  static constexpr Rect kCanvas{100, 0, 1080, 1920};
  static constexpr Rect kBand{100, 0, 1080, 192};
};

TEST_F(BannerDrawTest, DrawsAMarkedTestAdvertOverTheCanvasOnceLoaded) {
  auto banner = LoadedRequest();
  t.Step(2);
  EXPECT_EQ(ShapeCovering(kBand), -1) << "nothing is drawn while loading";
  t.Step(40);
  ASSERT_EQ(banner->state(), State::Loaded);
  const int canvas = ShapeCovering(kCanvas);
  const int band = ShapeCovering(kBand);
  ASSERT_GE(canvas, 0);
  ASSERT_GE(band, 0);
  EXPECT_GT(band, canvas) << "the advert lies over the UI";
  EXPECT_TRUE(DrewText("Test Ad"));
  EXPECT_TRUE(DrewText("This is a test advert"));
}

TEST_F(BannerDrawTest, HideShowAndDestroyDecideWhetherItIsDrawn) {
  auto banner = LoadedRequest();
  t.Step(40);
  banner->Hide();
  t.Step();
  EXPECT_EQ(ShapeCovering(kBand), -1);
  banner->Show();
  t.Step();
  EXPECT_GE(ShapeCovering(kBand), 0);
  banner->Destroy();
  t.Step();
  EXPECT_EQ(ShapeCovering(kBand), -1);
}

TEST_F(BannerDrawTest, AFailedLoadDrawsNothing) {
  MobileAds::SetNetworkAvailable(false);
  auto banner = LoadedRequest();
  t.Step(40);
  EXPECT_EQ(ShapeCovering(kBand), -1);
  EXPECT_TRUE(renderer->texts.empty());
}

}  // namespace
}  // namespace slant::ads
