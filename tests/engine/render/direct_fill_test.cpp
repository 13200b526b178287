// The offscreen renderer's shortcuts give the pixels SDL itself would: opaque and
// translucent fills written straight into the surface's rows, a frame's clear held back for the rows no fill covers
// from edge to edge, and static layers kept as textures and copied.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace slant {
namespace {

constexpr int kW = 160, kH = 120;

// The same drawing done by plain SDL calls on a software renderer of its own.
struct PlainSdl {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ~PlainSdl() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
  }
  void Clear(Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r);
  }
  void Fill(SDL_FRect rect, Color c) {
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
  }
};

ShapeDraw RectAt(SDL_FRect f, Color c) { return ShapeDraw::RectIn({f.x, f.y, f.w, f.h}, c); }

// Rows whose pixels differ between the two surfaces.
int RowsDiffering(SDL_Surface* a, SDL_Surface* b) {
  int rows = 0;
  for (int y = 0; y < kH; ++y)
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    kW * 4) != 0)
      ++rows;
  return rows;
}

struct FillCase {
  const char* what;
  std::vector<std::pair<SDL_FRect, Color>> fills;
  bool clip = false;
};

TEST(DirectFill, OpaqueAndTranslucentFillsMatchSdlsOwn) {
  const Color sky{20, 30, 60, 255}, band{200, 40, 40, 255}, glass{255, 255, 255, 100};
  const FillCase cases[] = {
      {"nothing over the clear", {}},
      {"bands wider than the output cover it, the clear never shows",
       {{{-12.5f, -3.0f, kW + 30.0f, 61.0f}, band}, {{-12.5f, 58.0f, kW + 30.0f, 70.0f}, sky}}},
      {"a partial band leaves the clear around it", {{{10.7f, 20.2f, 33.9f, 15.5f}, band}}},
      {"fractional, negative and thin rectangles truncate as SDL's do",
       {{{-3.6f, -2.4f, 10.3f, 7.9f}, band},
        {{150.2f, 110.8f, 40.0f, 40.0f}, sky},
        {{40.0f, 40.0f, 0.4f, 0.3f}, band}}},
      {"a translucent fill over held-back rows", {{{0, 0, kW, 40}, band}, {{5, 5, 100, 100}, glass}}},
      {"translucent fills of every strength over varied pixels",
       {{{0, 0, 40, kH}, band},
        {{40, 0, 40, kH}, {0, 255, 128, 255}},
        {{80, 0, 80, kH}, {255, 255, 255, 255}},
        {{-5, 3, 170, 20}, {255, 0, 0, 1}},
        {{-5, 23, 170, 20}, {10, 200, 90, 40}},
        {{-5, 43, 170, 20}, {255, 255, 255, 128}},
        {{-5, 63, 170, 20}, {0, 0, 0, 200}},
        {{-5, 83, 170, 20}, {77, 133, 250, 254}},
        {{30.5f, 10.5f, 60, 90}, {255, 122, 69, 230}}}},
      {"a clip limits full-width fills too",
       {{{-10, -10, kW + 20.0f, kH + 20.0f}, band}, {{0, 50, kW, 10}, sky}},
       true},
  };
  for (const FillCase& c : cases) {
    auto ours = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_NE(ours, nullptr);
    PlainSdl plain;
    ours->Clear({5, 6, 7, 255});
    plain.Clear({5, 6, 7, 255});
    if (c.clip) {
      ours->SetClip({30, 20, 50, 60});
      const SDL_Rect clip{30, 20, 50, 60};
      SDL_RenderSetClipRect(plain.r, &clip);
    }
    for (const auto& [rect, colour] : c.fills) {
      ours->FillShape(RectAt(rect, colour));
      plain.Fill(rect, colour);
    }
    ours->Present();
    SDL_RenderPresent(plain.r);
    EXPECT_EQ(RowsDiffering(ours->surface(), plain.surface), 0) << c.what;
  }
}

TEST(DirectFill, ALayerIsPaintedOncePerVersionAndLooksAsPaintedInPlace) {
  auto layered = SdlRenderer::CreateOffscreen(kW, kH);
  auto inPlace = SdlRenderer::CreateOffscreen(kW, kH);
  ASSERT_TRUE(layered && inPlace);
  int paints = 0;
  Color face{255, 255, 255, 255};
  auto paint = [&](Renderer& r) {
    ++paints;
    r.FillShape(ShapeDraw::RectIn({0, 10, kW, 40}, face));
    ShapeDraw badge = ShapeDraw::RectIn({12, 18, 50, 24}, {255, 196, 0, 255});
    badge.kind = ShapeKind::RoundedRect;
    badge.cornerRadius = 7;
    r.FillShape(badge);
    r.FillShape(ShapeDraw::RectIn({70, 20, 60, 20}, {0, 0, 0, 90}));
  };
  const int key = 0;
  const auto frame = [&](std::uint64_t version) {
    layered->Clear({30, 40, 70, 255});
    layered->DrawLayer(&key, version, {0, 10, kW, 40}, true, paint);
    layered->Present();
  };
  frame(1);
  frame(1);
  frame(1);
  EXPECT_EQ(paints, 1) << "an unchanged layer is copied, not painted again";

  face = {230, 230, 230, 255};
  frame(2);
  EXPECT_EQ(paints, 2) << "a new version paints again";

  inPlace->Clear({30, 40, 70, 255});
  paint(*inPlace);
  inPlace->Present();
  EXPECT_EQ(RowsDiffering(layered->surface(), inPlace->surface()), 0);
}

}  // namespace
}  // namespace slant
