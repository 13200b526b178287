// Steady frames of UI work (routing presses and drags, clicking, drawing the canvas) do
// not touch the heap. This test program counts every global allocation while a window
// is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/render/SdlRenderer.h"
#include "engine/testing/AllocationCounter.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

// Takes the draw calls and keeps only counts, so the renderer itself allocates nothing.
class CountingRenderer : public Renderer {
 public:
  int shapes = 0, texts = 0;
  Vec2 outputSize() const override { return {720, 1280}; }
  void Clear(Color) override {}
  void FillShape(const ShapeDraw&) override { ++shapes; }
  void DrawText(const TextDraw&) override { ++texts; }
  Vec2 MeasureText(const TextDraw&) override { return {}; }
  void SetClip(Rect) override {}
  void ResetClip() override {}
  void Present() override {}
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
};

class Counter : public Component, public PointerHandler {
  SLANT_COMPONENT(Counter)
 public:
  int events = 0;
  void OnPointerDown(const PointerEvent&) override { ++events; }
  void OnDrag(const PointerEvent&) override { ++events; }
  void OnPointerUp(const PointerEvent&) override { ++events; }
};

TEST_F(UIFixture, SteadyFramesDoNotAllocate) {
  Counter* stick = nullptr;
  Text* score = nullptr;
  Boot([&](Scene& s) {
    Object& bar = Panel(s, "topBar", {0, 0}, {1080, 200});
    bar.GetComponent<RectTransform>()->anchor = Anchor::TopCentre;
    score = &s.CreateObject("score", &bar).AddComponent<Text>("0");
    Place(score->gameObject(), {0, 0}, {600, 150});
    Button& pause = MakeButton(s, "pause", {-20, 20}, {120, 120}, *handlers, "A", &Handlers::A);
    pause.gameObject().GetComponent<RectTransform>()->anchor = Anchor::TopRight;
    Object& label = s.CreateObject("label", &pause.gameObject());
    Place(label, {0, 0}, {100, 100});
    label.AddComponent<Text>("a label long enough not to fit a short string buffer");
    Object& area = s.CreateObject("stickArea");
    Place(area, {0, -200}, {1080, 800}, Anchor::BottomCentre);
    stick = &area.AddComponent<Counter>();
    Panel(s, "hidden", {0, 0}, {500, 500}).SetActive(false);
  });
  CountingRenderer renderer;
  const Vec2 pauseCentre{1080 - 20 - 60, 80};
  const Vec2 stickPoint{540, 1500};

  long long allocations = 0;
  auto frame = [&](int i) {
    if (i % 2 == 0) {
      Down(pauseCentre);
      Up(pauseCentre);
    } else {
      Down(stickPoint);
      Drag(stickPoint + Vec2{10, 0});
      Up(stickPoint);
    }
    testing::AllocationWindow window;
    Step();
    ui->Draw(rt, renderer);
    allocations += window.count();
  };
  for (int i = 0; i < 4; ++i) frame(i);  // warm-up: buffers reach their sizes
  allocations = 0;
  for (int i = 0; i < 20; ++i) frame(i);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(handlers->a, 12);
  EXPECT_EQ(stick->events, 36);
  EXPECT_EQ(renderer.texts, 24 * 2);
  EXPECT_EQ(renderer.shapes, 24 * 2);
}

TEST_F(UIFixture, SteadyFramesOfFittedLabelsDrawnBySdlDoNotAllocate) {
  // Labels that shrink to fit and wrap, in several scripts, drawn by the real renderer:
  // once fitted and cached, a frame measures and rasterises nothing and allocates nothing.
  Boot([&](Scene& s) {
    const char* texts[] = {"Lebensversicherungsgesellschaft", "แตะด้านซ้ายหรือขวาเพื่อเลี้ยวหลบสิ่งกีดขวาง",
                           "اضغط يمينا ويسارا لتوجيه العداء 120", "左右をタップしてランナーを操作しよう", "OK"};
    float y = -600;
    for (const char* t : texts) {
      Object& o = s.CreateObject(t);
      Place(o, {0, y}, {360, 160});
      Text& label = o.AddComponent<Text>(t);
      label.fontSize = 64;
      label.minFontSize = 20;
      y += 250;
    }
  });
  auto renderer = SdlRenderer::CreateOffscreen(540, 960);
  ASSERT_NE(renderer, nullptr);
  long long allocations = 0;
  const auto frame = [&] {
    testing::AllocationWindow window;
    Step();
    renderer->Clear({0, 0, 0, 255});
    ui->Draw(rt, *renderer);
    renderer->Present();
    allocations += window.count();
  };
  for (int i = 0; i < 3; ++i) frame();
  const int rasters = renderer->textRasterCount();
  allocations = 0;
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(renderer->textRasterCount(), rasters);
}

}  // namespace
}  // namespace slant::uitest
