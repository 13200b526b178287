// What lies under an opaque panel drawn later is drawn only where it shows: the frame is
// pixel for pixel the one drawn without that shortcut. The panel with a Button on it is
// the same picture drawn whole (a button's face is never taken as hiding anything, its
// tint may change), so the two frames are compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/FramePixels.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the canvas a side

struct CoveredFrame {
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};

  // The pixels of the second frame of a scene with shapes partly under a card; with
  // `cardHides`, the card is a plain panel (else it carries a button, which draws the
  // same face but hides nothing).
  std::vector<std::uint32_t> Draw(bool cardHides, Vec2 cardAt) {
    Time::Reset();
    UISystem& ui = rt.AddSystem<UISystem>();
    auto& render = rt.AddSystem<RenderSystem>(SdlRenderer::CreateOffscreen(kW, kH));
    render.AddOverlayPass(ui.Overlay(rt));
    rt.RegisterScene("Covered", [&](Scene& s) {
      Handlers& h = s.CreateObject("handlers").AddComponent<Handlers>();
      Panel(s, "back", {0, 0}, {1080, 1920}).GetComponent<Image>()->color = {30, 34, 50, 255};
      const auto shape = [&](const char* name, Vec2 at, Vec2 size, ImageShape kind, Color c, float turn) {
        Image& img = *Panel(s, name, at, size).GetComponent<Image>();
        img.shape = kind;
        img.color = c;
        img.rotation = turn;
        img.ringThickness = 60;
        img.cornerRadius = 50;
      };
      shape("glow", {0, 400}, {1000, 1000}, ImageShape::Circle, {255, 122, 69, 40}, 0);
      shape("ring", {-300, -500}, {700, 700}, ImageShape::Ring, {255, 255, 255, 90}, 0);
      shape("star", {350, -200}, {600, 600}, ImageShape::Star, {250, 210, 60, 200}, 17);
      shape("tile", {200, 700}, {500, 300}, ImageShape::RoundedRect, {90, 200, 240, 255}, 0);
      shape("slab", {-250, 0}, {500, 900}, ImageShape::Rect, {0, 0, 0, 120}, 33);
      Object& label = s.CreateObject("label");
      Place(label, {0, 80}, {900, 200});
      Text& t = label.AddComponent<Text>("Covered words");
      t.fontSize = 90;
      t.color = {255, 255, 255, 255};
      Object& card = Panel(s, "card", cardAt, {760, 1100});
      Image& face = *card.GetComponent<Image>();
      face.shape = ImageShape::RoundedRect;
      face.cornerRadius = 48;
      face.color = {36, 42, 66, 255};
      if (!cardHides) card.AddComponent<Button>().Bind(h, "A", &Handlers::A);
    });
    EXPECT_TRUE(rt.BootScene(0));
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    return FramePixels(static_cast<SdlRenderer&>(render.renderer()));
  }
};

TEST(CoveredDraw, ShapesPartlyUnderALaterPanelLookAsDrawnWhole) {
  // The card over the middle, off to a side, and over a corner of the output.
  const Vec2 places[] = {{0, 0}, {170, -230}, {-300, 500}};
  for (const Vec2 at : places) {
    CoveredFrame hiding, whole;
    const std::vector<std::uint32_t> a = hiding.Draw(true, at), b = whole.Draw(false, at);
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0) << "card at " << at.x << ", " << at.y;
  }
}

}  // namespace
}  // namespace slant::uitest
