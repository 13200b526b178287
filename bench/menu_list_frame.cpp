// The menu's frame drawn by the offscreen renderer over a 1080 × 1920 surface, with the
// language list closed and open: the backdrop and its decorations, the cards and their
// labels; open, the menu outside the list dimmed, the list's panel, and 30 buttons with a
// language name each. The list's frame should cost at most 1.35× the menu's
// (BM_MenuFrame/1 over BM_MenuFrame/0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenRenderer.h"

namespace {

using namespace slant;

ShapeDraw Shape(ShapeKind kind, Vec2 centre, Vec2 size, Color c, float rotation = 0.0f, float radius = 0.0f) {
  ShapeDraw s;
  s.kind = kind;
  s.centre = centre;
  s.size = size;
  s.color = c;
  s.rotation = rotation;
  s.cornerRadius = radius;
  s.thickness = size.x * 0.1f;
  return s;
}

void Label(Renderer& r, const std::string& s, Rect box, float size, Color c = {255, 255, 255, 255}) {
  TextDraw t;
  t.text = s;
  t.box = box;
  t.pixelSize = size;
  t.color = c;
  t.hAlign = HAlign::Centre;
  t.vAlign = VAlign::Middle;
  r.DrawText(t);
}

const Color kBackdrop{24, 28, 44, 255}, kCard{36, 42, 66, 255}, kButton{66, 76, 112, 255}, kAccent{255, 122, 69, 255};

// The menu; with `list`, what the list hides of it is left out (the menu clips it away)
// and the list is drawn over it.
void Frame(OffscreenRenderer& r, bool list, const std::vector<std::string>& names) {
  r.Clear({0, 0, 0, 255});
  r.FillShape(ShapeDraw::RectIn({0, 0, 1080, 741}, kBackdrop));
  r.FillShape(ShapeDraw::RectIn({0, 940, 1080, 981}, kBackdrop));
  r.FillShape(ShapeDraw::RectIn({0, 741, 121, 198}, kBackdrop));
  r.FillShape(ShapeDraw::RectIn({959, 741, 121, 198}, kBackdrop));
  if (list) r.SetClip({0, 0, 1080, 331});
  r.FillShape(Shape(ShapeKind::Circle, {540, 340}, {760, 760}, {255, 122, 69, 14}));
  r.FillShape(Shape(ShapeKind::Circle, {540, 340}, {560, 560}, {255, 122, 69, 16}));
  r.FillShape(Shape(ShapeKind::Circle, {540, 340}, {380, 380}, {255, 122, 69, 18}));
  r.FillShape(Shape(ShapeKind::Triangle, {120, 360}, {60, 60}, {255, 255, 255, 28}));
  r.FillShape(Shape(ShapeKind::Circle, {952, 322}, {44, 44}, {255, 255, 255, 28}));
  r.FillShape(Shape(ShapeKind::Circle, {540, 340}, {200, 200}, {44, 52, 80, 255}));
  r.FillShape(Shape(ShapeKind::Star, {540, 340}, {96, 96}, kAccent));
  if (!list) {
    Label(r, "SLANT", {391, 450, 298, 160}, 120);
    Label(r, "Tilt the world, keep rolling", {242, 603, 596, 55}, 40);
    r.FillShape(Shape(ShapeKind::RoundedRect, {540, 840}, {920, 280}, kCard, 0, 28));
    Label(r, "Best", {215, 743, 191, 55}, 40);
    Label(r, "Last", {672, 743, 196, 55}, 40);
    r.FillShape(Shape(ShapeKind::RoundedRect, {540, 1130}, {760, 180}, kAccent, 0, 40));
    Label(r, "PLAY", {446, 1078, 188, 104}, 80);
    r.FillShape(Shape(ShapeKind::RoundedRect, {540, 1445}, {920, 330}, kCard, 0, 28));
    for (int i = 0; i < 3; ++i) {
      r.FillShape(Shape(ShapeKind::RoundedRect, {240.0f + 300 * i, 1480}, {264, 220}, {54, 62, 92, 255}, 0, 24));
      Label(r, names[static_cast<std::size_t>(i)], {140.0f + 300 * i, 1512, 200, 52}, 36);
      r.FillShape(Shape(ShapeKind::RoundedRect, {228.0f + 312 * i, 1695}, {296, 90}, kCard, 0, 20));
      Label(r, names[static_cast<std::size_t>(i + 3)], {100.0f + 312 * i, 1673, 256, 44}, 32);
    }
  }
  r.SetClip({0, 1809, 1080, 111});
  r.FillShape(Shape(ShapeKind::RoundedRect, {540, 1830}, {360, 100}, {70, 78, 108, 255}, 0, 24));
  Label(r, "v1.0", {499, 1800, 82, 60}, 30);
  r.ResetClip();
  if (list) {
    const Color dim{0, 0, 0, 150};
    r.FillShape(ShapeDraw::RectIn({0, 0, 1080, 331}, dim));
    r.FillShape(ShapeDraw::RectIn({0, 1809, 1080, 111}, dim));
    r.FillShape(ShapeDraw::RectIn({0, 331, 61, 1478}, dim));
    r.FillShape(ShapeDraw::RectIn({1019, 331, 61, 1478}, dim));
    r.FillShape(Shape(ShapeKind::RoundedRect, {540, 1070}, {1040, 1560}, kCard, 0, 40));
    Label(r, "Choose a language", {269, 347, 542, 77}, 48);
    r.FillShape(Shape(ShapeKind::Circle, {965, 385}, {130, 130}, {54, 62, 92, 255}));
    r.FillShape(Shape(ShapeKind::RoundedRect, {965, 385}, {64, 10}, {255, 255, 255, 255}, 45, 5));
    r.FillShape(Shape(ShapeKind::RoundedRect, {965, 385}, {64, 10}, {255, 255, 255, 255}, -45, 5));
    for (int i = 0; i < 30; ++i) {
      const float x = 200.0f + 340 * (i % 3), y = 515.0f + 114 * (i / 3);
      r.FillShape(Shape(ShapeKind::RoundedRect, {x, y}, {320, 100},
                        {66, 76, 112, static_cast<std::uint8_t>(i ? 255 : 31)}, 0, 20));
      Label(r, names[static_cast<std::size_t>(i)], {x - 150, y - 30, 300, 60}, 40);
    }
  }
  r.Present();
}

void BM_MenuFrame(benchmark::State& state) {
  auto r = OffscreenRenderer::Create(1080, 1920);
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back("Language " + std::to_string(i + 1));
  const bool list = state.range(0) != 0;
  // Frames enough for every text to be noted.
  for (int i = 0; i < 10; ++i) Frame(*r, list, names);
  for (auto _ : state) Frame(*r, list, names);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
