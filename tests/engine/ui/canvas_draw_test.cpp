// Drawing the canvas through the render system's overlay pass: draw order, the mapping of
// canvas pixels onto a letterboxed output, and how buttons tint their images.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

constexpr Color kGrey{60, 60, 60, 255};
constexpr Color kRed{200, 40, 40, 255};
constexpr Color kGold{240, 200, 80, 255};

class CanvasDraw : public UIFixture {
 protected:
  // A square output: the 1080 x 1920 canvas shrinks to 607.5 x 1080, centred across.
  CanvasDraw() {
    auto& render = rt.AddSystem<RenderSystem>(std::make_unique<NullRenderer>(Vec2{1080, 1080}));
    render.AddOverlayPass(ui->Overlay(rt));
    screen = static_cast<NullRenderer*>(&render.renderer());
  }
  static constexpr float kScale = 1080.0f / 1920.0f;
  static constexpr float kOffsetX = (1080.0f - 1080.0f * kScale) / 2.0f;
  static Vec2 Out(Vec2 canvas) { return {kOffsetX + canvas.x * kScale, canvas.y * kScale}; }

  NullRenderer* screen = nullptr;
};

TEST_F(CanvasDraw, ElementsAreDrawnInHierarchyOrderOntoTheLetterboxedOutput) {
  Button* play = nullptr;
  Boot([&](Scene& s) {
    Panel(s, "back", {0, 0}, {1080, 1920}).GetComponent<Image>()->color = kGrey;
    play = &MakeButton(s, "play", {0, 0}, {200, 100}, *handlers, "A", &Handlers::A);
    play->gameObject().GetComponent<Image>()->color = kRed;
    Object& label = s.CreateObject("label", &play->gameObject());
    Place(label, {10, 0}, {180, 80});
    Text& t = label.AddComponent<Text>("Play");
    t.fontSize = 64;
    t.color = kGold;
    t.horizontal = HAlign::Left;
    t.vertical = VAlign::Bottom;
    t.wrap = false;
    t.bold = true;
    Object& badge = s.CreateObject("badge");
    Place(badge, {-40, 40}, {160, 160}, Anchor::TopRight);
    Image& ring = badge.AddComponent<Image>();
    ring.shape = ImageShape::Ring;
    ring.ringThickness = 32;
    ring.color = kGold;
    // Not drawn: a hidden element, a disabled image, an empty label.
    Panel(s, "hidden", {0, 0}, {500, 500}).SetActive(false);
    Panel(s, "off", {0, 0}, {500, 500}).GetComponent<Image>()->enabled = false;
    Place(s.CreateObject("empty"), {0, 0}, {100, 100}).gameObject().AddComponent<Text>();
  });
  Step();

  ASSERT_EQ(screen->shapes.size(), 3u);
  const ShapeDraw& back = screen->shapes[0];
  EXPECT_EQ(back.kind, ShapeKind::Rect);
  EXPECT_EQ(back.color, kGrey);
  EXPECT_FLOAT_EQ(back.centre.x, 540);
  EXPECT_FLOAT_EQ(back.centre.y, 540);
  EXPECT_FLOAT_EQ(back.size.x, 607.5f);
  EXPECT_FLOAT_EQ(back.size.y, 1080);

  const ShapeDraw& face = screen->shapes[1];
  EXPECT_EQ(face.color, kRed);
  EXPECT_FLOAT_EQ(face.size.x, 200 * kScale);
  EXPECT_FLOAT_EQ(face.size.y, 100 * kScale);

  const ShapeDraw& badge = screen->shapes[2];
  EXPECT_EQ(badge.kind, ShapeKind::Ring);
  EXPECT_FLOAT_EQ(badge.centre.x, Out({1080 - 40 - 80, 0}).x);
  EXPECT_FLOAT_EQ(badge.centre.y, Out({0, 40 + 80}).y);
  EXPECT_FLOAT_EQ(badge.thickness, 32 * kScale);

  ASSERT_EQ(screen->texts.size(), 1u);
  const TextDraw& label = screen->texts[0].draw;
  EXPECT_EQ(screen->texts[0].text, "Play");
  EXPECT_FLOAT_EQ(label.pixelSize, 64 * kScale);
  EXPECT_EQ(label.color, kGold);
  EXPECT_EQ(label.hAlign, HAlign::Left);
  EXPECT_EQ(label.vAlign, VAlign::Bottom);
  EXPECT_FALSE(label.wrap);
  EXPECT_TRUE(label.bold);
  const Vec2 topLeft = Out({540 + 10 - 90, 960 - 40});
  EXPECT_FLOAT_EQ(label.box.x, topLeft.x);
  EXPECT_FLOAT_EQ(label.box.y, topLeft.y);
  EXPECT_FLOAT_EQ(label.box.w, 180 * kScale);
  EXPECT_FLOAT_EQ(label.box.h, 80 * kScale);

  // The game replaces the string; the next frame draws the new one, once.
  screen->texts.clear();
  play->gameObject().children()[0]->GetComponent<Text>()->text = "Again";
  Step();
  ASSERT_EQ(screen->texts.size(), 1u);
  EXPECT_EQ(screen->texts[0].text, "Again");
  EXPECT_EQ(screen->shapes.size(), 3u);
}

TEST_F(CanvasDraw, ButtonFaceShowsLockedAndHeldStates) {
  Button* play = nullptr;
  Boot([&](Scene& s) {
    play = &MakeButton(s, "play", {0, 0}, {200, 100}, *handlers, "A", &Handlers::A);
    play->gameObject().GetComponent<Image>()->color = kRed;
  });
  Down(kCentre);
  Step();
  ASSERT_EQ(screen->shapes.size(), 1u);
  EXPECT_EQ(screen->shapes[0].color, (Color{150, 30, 30, 255}));
  Up(kCentre);
  play->interactable = false;
  Step();
  ASSERT_EQ(screen->shapes.size(), 1u);
  EXPECT_EQ(screen->shapes[0].color, (Color{200, 40, 40, 128}));
  play->interactable = true;
  Step();
  EXPECT_EQ(screen->shapes[0].color, kRed);
}

// On a canvas laid out right to left the overlay draws what the layout says: a label set
// Left draws its lines on the right of its box, a turned stroke turns the other way, and
// an element that keeps left to right keeps both.
TEST_F(CanvasDraw, AMirroredCanvasDrawsLabelsOnTheOtherSideAndStrokesTurnedBack) {
  RectTransform* canvas = nullptr;
  Boot([&](Scene& s) {
    Object& root = s.CreateObject("canvas");
    canvas = &Place(root, {0, 0}, {1080, 1920});
    Object& label = s.CreateObject("label", &root);
    Place(label, {20, 20}, {400, 100}, Anchor::TopLeft);
    label.AddComponent<Text>("Best").horizontal = HAlign::Left;
    Object& stroke = s.CreateObject("stroke", &root);
    Place(stroke, {100, 0}, {200, 20});
    stroke.AddComponent<Image>().rotation = 45;
    Object& kept = s.CreateObject("kept", &root);
    Place(kept, {100, 300}, {200, 20}).layoutDirection = LayoutDirection::LeftToRight;
    kept.AddComponent<Image>().rotation = 45;
  });
  canvas->layoutDirection = LayoutDirection::RightToLeft;
  Step();
  ASSERT_EQ(screen->shapes.size(), 2u);
  EXPECT_FLOAT_EQ(screen->shapes[0].rotation, -45);
  EXPECT_FLOAT_EQ(screen->shapes[0].centre.x, Out({540 - 100, 0}).x);
  EXPECT_FLOAT_EQ(screen->shapes[1].rotation, 45);
  EXPECT_FLOAT_EQ(screen->shapes[1].centre.x, Out({540 + 100, 0}).x);
  ASSERT_EQ(screen->texts.size(), 1u);
  EXPECT_EQ(screen->texts[0].draw.hAlign, HAlign::Right);
  EXPECT_FLOAT_EQ(screen->texts[0].draw.box.x, Out({1080 - 20 - 400, 0}).x);
}

}  // namespace
}  // namespace slant::uitest
