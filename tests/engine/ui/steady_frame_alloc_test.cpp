// Steady frames of UI work (routing presses and drags, clicking, drawing the canvas) do
// not touch the heap. This test program counts every global allocation while a window
// is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ui_fixture.h"

namespace {
long gAllocations = 0;
bool gCounting = false;
}  // namespace

// The replacements pair malloc with free; the compiler sees new paired with free when it
// inlines them, which is what a replacement is.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

  auto frame = [&](int i) {
    if (i % 2 == 0) {
      Down(pauseCentre);
      Up(pauseCentre);
    } else {
      Down(stickPoint);
      Drag(stickPoint + Vec2{10, 0});
      Up(stickPoint);
    }
    gCounting = true;
    Step();
    ui->Draw(rt, renderer);
    gCounting = false;
  };
  for (int i = 0; i < 4; ++i) frame(i);  // warm-up: buffers reach their sizes
  gAllocations = 0;
  for (int i = 0; i < 20; ++i) frame(i);
  EXPECT_EQ(gAllocations, 0);
  EXPECT_EQ(handlers->a, 12);
  EXPECT_EQ(stick->events, 36);
  EXPECT_EQ(renderer.texts, 24 * 2);
  EXPECT_EQ(renderer.shapes, 24 * 2);
}

}  // namespace
}  // namespace slant::uitest
