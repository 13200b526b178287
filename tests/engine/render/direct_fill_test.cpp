// The offscreen renderer's shortcuts give the pixels SDL itself would: opaque and
// translucent fills written straight into the surface's rows, a frame's clear held back for the rows no fill covers
// from edge to edge, texts blended into the rows from its notes of their textures, and static layers kept as
// textures and copied.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenRenderer.h"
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
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      ++rows;
  return rows;
}

struct FillCase {
  const char* what;
  std::vector<std::pair<SDL_FRect, Color>> fills;
  bool clip = false;
};

// Bands of stripes of two colours, each band's stripes of every width from one pixel to
// past two of the widest steps the fills take, each band starting a pixel further right,
// and a translucent fill over them all: a run of one pixel value may end anywhere in a
// step.
std::vector<std::pair<SDL_FRect, Color>> StripesUnderGlass() {
  std::vector<std::pair<SDL_FRect, Color>> fills;
  const Color a{200, 40, 40, 255}, b{20, 30, 60, 255};
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 70};
  int w = 0;
  for (int band = 0; band < 12; ++band) {
    float x = static_cast<float>(band);
    for (bool first = true; x < kW; first = !first) {
      const int width = widths[w++ % (sizeof widths / sizeof widths[0])];
      fills.push_back({{x, band * 10.0f, static_cast<float>(width), 10.0f}, first ? a : b});
      x += static_cast<float>(width);
    }
  }
  fills.push_back({{0, 0, kW, kH}, {0, 0, 0, 150}});
  fills.push_back({{3, 5, 150, 100}, {255, 255, 255, 40}});
  return fills;
}

TEST(DirectFill, OpaqueAndTranslucentFillsMatchSdlsOwn) {
  const Color sky{20, 30, 60, 255}, band{200, 40, 40, 255}, glass{255, 255, 255, 100};
  const FillCase cases[] = {
      {"stripes of every width under translucent fills", StripesUnderGlass()},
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
      {"opaque fills over parts of held-back rows, and translucent ones beside and across them",
       {{{7.3f, 10.0f, 50.4f, 30.0f}, band},
        {{0, 20, 9, 40}, glass},
        {{55.5f, 5.0f, 40.0f, 50.0f}, glass},
        {{100, 0, 1, kH}, band},
        {{101, 3, 2, 90}, {0, 0, 0, 140}},
        {{-4, 70, 70, 20}, sky},
        {{30, 60, 100, 40}, glass}}},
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

// Texts over varied pixels, drawn by the offscreen renderer into its rows and by SDL's own
// copy of the same textures, frame after frame: every pixel the same. A text whose texture
// is made again with other pixels (a changed score reusing a spare texture of its size)
// is blended from its new pixels.
TEST(DirectFill, TextsBlendedInRowsMatchSdlsCopy) {
  auto ours = OffscreenRenderer::Create(kW, kH);
  auto sdls = OffscreenRenderer::Create(kW, kH);
  ASSERT_TRUE(ours && sdls);
  sdls->SetBlendTexturesInRows(false);
  const auto text = [](std::string_view s, Rect box, Color c, float size, HAlign h = HAlign::Left) {
    TextDraw t;
    t.text = s;
    t.box = box;
    t.color = c;
    t.pixelSize = size;
    t.hAlign = h;
    return t;
  };
  const auto frame = [&](Renderer& r, const std::string& score, bool clip) {
    r.Clear({5, 6, 7, 255});
    r.FillShape(ShapeDraw::RectIn({0, 0, 60, kH}, {200, 40, 40, 255}));
    r.FillShape(ShapeDraw::RectIn({60, 0, 50, kH}, {250, 250, 240, 255}));
    r.FillShape(ShapeDraw::RectIn({0, 40, kW, 30}, {10, 200, 90, 120}));
    if (clip) r.SetClip({20, 15, 90, 70});
    r.DrawText(text("Wave ÄÖ 17", {-9, 2, 200, 40}, {255, 255, 255, 255}, 30));
    r.DrawText(text("Bold ink", {30, 35, 120, 40}, {20, 30, 50, 255}, 26));
    r.DrawText(text("half", {70, 60, 80, 30}, {255, 200, 0, 128}, 24));  // translucent: SDL's copy
    // Paragraphs reading both ways, each line to its own side.
    TextDraw both = text("Left line\nשלום עולם", {0, 60, kW, 60}, {255, 230, 90, 255}, 20, HAlign::Start);
    r.DrawText(both);
    r.DrawText(text(score, {100, 95, 60, 30}, {0, 0, 0, 255}, 26, HAlign::Right));
    if (clip) r.ResetClip();
    r.Present();
  };
  // The score changes rarely: its old texture goes unused long enough to be let go and
  // kept as a spare, which the next score of the same size takes.
  const char* scores[] = {"12", "34", "56", "78"};
  for (int f = 0; f < 700; ++f) {
    const std::string score = f < 5 ? scores[0] : scores[1 + (f / 340) % 3];
    const bool clip = f % 2 == 1;
    frame(*ours, score, clip);
    frame(*sdls, score, clip);
    if (f % 20 == 0 || f % 340 < 3) {
      ASSERT_EQ(RowsDiffering(ours->surface(), sdls->surface()), 0) << "frame " << f << ", score " << score;
    }
  }
}

// Large texts changing every few frames, more of them at once than the renderer's notes
// have room for: old notes go and the rest move down, a text that finds no room is left
// to SDL, and every frame still shows what SDL's own copies give.
TEST(DirectFill, TextsPastTheNotesRoomMatchSdlsCopy) {
  constexpr int w = 1000, h = 1200;
  auto ours = OffscreenRenderer::Create(w, h);
  auto sdls = OffscreenRenderer::Create(w, h);
  ASSERT_TRUE(ours && sdls);
  sdls->SetBlendTexturesInRows(false);
  const auto frame = [&](Renderer& r, int f) {
    r.Clear({30, 20, 10, 255});
    r.FillShape(ShapeDraw::RectIn({0, 0, 300, h}, {240, 240, 250, 255}));
    for (int line = 0; line < 10; ++line) {
      // Each line's text changes every 4 × (line + 2) frames; the first stays.
      const int version = line == 0 ? 0 : f / (4 * (line + 2));
      TextDraw t;
      const std::string text = "MWM " + std::to_string(version * 7 + line) + " ÄÖ#";
      t.text = text;
      t.box = {0, line * 115.0f - 20, static_cast<float>(w), 170};
      t.color = line % 2 ? Color{20, 30, 200, 255} : Color{255, 250, 200, 255};
      t.pixelSize = 150;
      r.DrawText(t);
    }
    r.Present();
  };
  for (int f = 0; f < 60; ++f) {
    frame(*ours, f);
    frame(*sdls, f);
    ASSERT_EQ(RowsDiffering(ours->surface(), sdls->surface()), 0) << "frame " << f;
  }
}

}  // namespace
}  // namespace slant
