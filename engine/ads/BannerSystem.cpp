#include "engine/ads/BannerSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/ads/MobileAds.h"
#include "engine/ads/detail/BannerState.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace slant::ads {
namespace {

constexpr Color kBand{255, 255, 255, 255};
constexpr Color kFrame{255, 179, 0, 255};
constexpr Color kBadge{255, 196, 0, 255};
constexpr Color kInk{33, 33, 33, 255};
constexpr Color kMuted{110, 110, 110, 255};

// The test advert's three texts in `band`: the badge's label, the headline, the unit line.
struct AdvertTexts {
  Rect badge;
  std::array<TextDraw, 3> texts;
};
AdvertTexts AdvertTextsIn(Rect band, const std::string& unitLine) {
  AdvertTexts a;
  const float pad = band.h * 0.16f;
  a.badge = {band.x + pad, band.y + band.h * 0.28f, band.h * 1.25f, band.h * 0.44f};
  TextDraw& label = a.texts[0];
  label.text = "Test Ad";
  label.pixelSize = band.h * 0.22f;
  label.color = kInk;
  label.box = a.badge;
  label.hAlign = HAlign::Centre;
  label.vAlign = VAlign::Middle;
  label.bold = true;

  const float textX = a.badge.x + a.badge.w + pad;
  const Rect text{textX, band.y + pad, band.x + band.w - pad - textX, band.h - 2 * pad};
  TextDraw& headline = a.texts[1];
  headline.text = "This is a test advert";
  headline.pixelSize = band.h * 0.26f;
  headline.color = kInk;
  headline.box = {text.x, text.y, text.w, text.h * 0.55f};
  headline.vAlign = VAlign::Middle;
  headline.bold = true;
  TextDraw& detail = a.texts[2];
  detail.text = unitLine;
  detail.pixelSize = band.h * 0.17f;
  detail.color = kMuted;
  detail.box = {text.x, text.y + text.h * 0.55f, text.w, text.h * 0.45f};
  detail.vAlign = VAlign::Middle;
  return a;
}

// The desktop's test advert: a white band framed in amber, a "Test Ad" badge and a line
// saying what it is, so it can never be taken for the game's own interface.
void DrawTestAdvert(Renderer& r, Rect band, const std::string& unitLine) {
  r.FillShape(ShapeDraw::RectIn(band, kBand));
  const float edge = std::max(2.0f, band.h * 0.03f);
  r.FillShape(ShapeDraw::RectIn({band.x, band.y, band.w, edge}, kFrame));
  r.FillShape(ShapeDraw::RectIn({band.x, band.y + band.h - edge, band.w, edge}, kFrame));
  r.FillShape(ShapeDraw::RectIn({band.x, band.y, edge, band.h}, kFrame));
  r.FillShape(ShapeDraw::RectIn({band.x + band.w - edge, band.y, edge, band.h}, kFrame));

  const AdvertTexts a = AdvertTextsIn(band, unitLine);
  ShapeDraw face = ShapeDraw::RectIn(a.badge, kBadge);
  face.kind = ShapeKind::RoundedRect;
  face.cornerRadius = a.badge.h * 0.3f;
  r.FillShape(face);
  for (const TextDraw& t : a.texts) r.DrawText(t);
}

// Steps of readying the advert while it loads, one a frame: each text measured (its
// layout and fonts), then rasterised, and last the image the renderer keeps of it, so the
// frame the advert appears in only copies that.
constexpr int kTextWarmSteps = 6;
constexpr int kWarmSteps = kTextWarmSteps + 1;

// The advert of `b` as the layer it is drawn as, given to `use(key, version, band, opaque,
// paint)`.
template <typename Use>
void AsLayer(const detail::BannerState& b, Rect screen, Use&& use) {
  const Rect band = BannerRect(screen, b.size, b.position);
  const std::string& line = b.unitLine;
  auto paint = [band, &line](Renderer& r) { DrawTestAdvert(r, band, line); };
  // The white band covers the layer wholly when it sits on whole pixels.
  const bool opaque = band.x == std::floor(band.x) && band.y == std::floor(band.y) && band.w == std::floor(band.w) &&
                      band.h == std::floor(band.h);
  use(static_cast<const void*>(&b), std::hash<std::string>{}(line), band, opaque, LayerPainter(paint));
}
// The share of the load still to come when the readying begins.
constexpr float kWarmFrom = 0.6f;

}  // namespace

BannerSystem& BannerSystem::For(Runtime& runtime) {
  if (BannerSystem* s = runtime.GetSystem<BannerSystem>()) return *s;
  return runtime.AddSystem<BannerSystem>();
}

void BannerSystem::Add(std::shared_ptr<detail::BannerState> banner) { banners_.push_back(std::move(banner)); }

int BannerSystem::liveBanners() const {
  int n = 0;
  for (const auto& w : banners_)
    if (auto b = w.lock(); b && b->state != BannerView::State::Destroyed) ++n;
  return n;
}

void BannerSystem::OnRender(Runtime&) {
  // Real time: a paused game (time scale 0) does not hold the advert up.
  Advance(Time::unscaledDeltaTime);
}

std::function<void(Renderer&)> BannerSystem::Overlay(const RenderSystem& render) {
  return [this, &render](Renderer& r) {
    const CanvasMapping map = render.canvas();
    const Rect screen = map.CanvasToOutput(Rect{0.0f, 0.0f, CanvasMapping::kWidth, CanvasMapping::kHeight});
    Warm(r, screen);
    Draw(r, screen);
  };
}

void BannerSystem::Advance(float realSeconds) {
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& w) { return w.expired(); }),
                 banners_.end());
  for (const auto& w : banners_) {
    auto b = w.lock();
    if (!b || b->state != BannerView::State::Loading || b->network) continue;  // a network reports its own
    b->loadRemaining -= realSeconds;
    if (b->loadRemaining > 0.0f) continue;
    b->state = MobileAds::networkAvailable() ? BannerView::State::Loaded : BannerView::State::Failed;
  }
}

void BannerSystem::Warm(Renderer& renderer, Rect screen) {
  for (const auto& w : banners_) {
    auto b = w.lock();
    if (!b || b->state != BannerView::State::Loading || b->network || b->warmSteps >= kWarmSteps) continue;
    // The storage of the advert's image straight away, in the frames a scene's start fills.
    // The texts' first: the layer's storage is made ready for copying them into it.
    if (!b->layerReserved) {
      b->layerReserved = true;
      for (const TextDraw& t : AdvertTextsIn(BannerRect(screen, b->size, b->position), b->unitLine).texts)
        renderer.ReserveText(t);
      AsLayer(*b, screen, [&](const void* key, std::uint64_t, Rect band, bool opaque, const LayerPainter&) {
        renderer.ReserveLayer(key, band, opaque);
      });
    }
    // Not in the first frames of a load, which a new scene's start already fills.
    if (b->loadRemaining > MobileAds::kSimulatedLoadSeconds * kWarmFrom) continue;
    if (b->warmSteps == kTextWarmSteps) {
      AsLayer(*b, screen, [&](const void* key, std::uint64_t version, Rect band, bool opaque, const LayerPainter& p) {
        renderer.PrepareLayer(key, version, band, opaque, p);
      });
      ++b->warmSteps;
      return;
    }
    const AdvertTexts a = AdvertTextsIn(BannerRect(screen, b->size, b->position), b->unitLine);
    const TextDraw& t = a.texts[static_cast<std::size_t>(b->warmSteps / 2)];
    if (b->warmSteps % 2 == 0)
      renderer.MeasureText(t);
    else
      renderer.PrepareText(t);
    ++b->warmSteps;
    return;  // one step a frame, whatever the number of banners
  }
}

void BannerSystem::Draw(Renderer& renderer, Rect screen) const {
  for (const auto& w : banners_) {
    auto b = w.lock();
    // A real network's advert is in the SDK's own view; only the simulation draws here.
    if (!b || b->state != BannerView::State::Loaded || !b->visible || b->network) continue;
    // The advert does not change while it shows: a renderer may keep it as one image.
    AsLayer(*b, screen, [&](const void* key, std::uint64_t version, Rect band, bool opaque, const LayerPainter& p) {
      renderer.DrawLayer(key, version, band, opaque, p);
    });
  }
}

}  // namespace slant::ads
