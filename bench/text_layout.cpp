// The text engine's costs on the menu's and the consent screen's longer labels, in the
// scripts whose layout differs most (Latin, Cyrillic, Thai with its dictionary breaks,
// Arabic read right to left, Japanese), through the software renderer at phone size.
//
// BM_LayOutWrapped: laying a label out afresh (the label and a number new to the cache),
//   wrapped in a box narrow enough that it takes two or three lines.
// BM_FitLabel: choosing a label's size as the UI does (FitText: the largest size from
//   its font size down to its floor that fits its box), every size tried new to the cache.
// BM_RasteriseNewColour: a laid-out label drawn in a colour not drawn before.
// BM_NewScoreText: a score text that changes every frame, drawn.
// BM_FittedScoreText: the play scene's score label: a changing "seconds.tenths" text
//   fitted to its box and drawn as the UI does (LabelDraw), a frame presented each time.
// Goals: laying out and fitting cost a handful of shapings per label, not one per break
//   opportunity and size; drawing a laid-out text lays nothing out again.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace {

using namespace slant;

struct Label {
  const char* language;
  const char* text;
};
constexpr Label kLabels[] = {
    {"en", "Read the privacy policy before you play"},
    {"ru", "Условия использования и политика конфиденциальности"},
    {"th", "นโยบายความเป็นส่วนตัวและข้อกำหนดการใช้งาน"},
    {"ar", "اقرأ سياسة الخصوصية قبل أن تلعب"},
    {"ja", "プライバシーポリシーを読んでから遊んでください"},
};

std::unique_ptr<SdlRenderer> Renderer(const Label& l) {
  auto r = SdlRenderer::CreateOffscreen(1080, 1920);
  if (r) r->SetTextLanguage(l.language);
  return r;
}

TextDraw Draw(const Label& l, float size, float width) {
  TextDraw t;
  t.text = l.text;
  t.pixelSize = size;
  t.box = {40, 40, width, 400};
  t.wrap = true;
  t.hAlign = HAlign::Centre;
  t.color = {255, 255, 255, 255};
  return t;
}

void BM_LayOutWrapped(benchmark::State& state) {
  const Label& l = kLabels[state.range(0)];
  auto r = Renderer(l);
  int k = 0;
  std::string text;
  for (auto _ : state) {
    // A text not laid out before: the label and a number.
    text = std::string(l.text) + " " + std::to_string(++k);
    TextDraw t = Draw(l, 56, 600);
    t.text = text;
    benchmark::DoNotOptimize(r->MeasureText(t));
  }
  state.SetLabel(l.language);
}
BENCHMARK(BM_LayOutWrapped)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_FitLabel(benchmark::State& state) {
  const Label& l = kLabels[state.range(0)];
  auto r = Renderer(l);
  int k = 0;
  Text label;
  label.fontSize = 72;
  label.minFontSize = 36;
  for (auto _ : state) {
    label.text = std::string(l.text) + " " + std::to_string(++k);
    benchmark::DoNotOptimize(FitText(*r, label, {0, 0, 500, 150}, 1.0f, false));
  }
  state.SetLabel(l.language);
}
BENCHMARK(BM_FitLabel)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_RasteriseNewColour(benchmark::State& state) {
  const Label& l = kLabels[state.range(0)];
  auto r = Renderer(l);
  int k = 0;
  for (auto _ : state) {
    TextDraw t = Draw(l, 56, 600);
    t.color = {static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(k / 256 % 256), 200, 255};
    ++k;
    r->DrawText(t);
    r->Present();
  }
  state.SetLabel(l.language);
}
BENCHMARK(BM_RasteriseNewColour)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_NewScoreText(benchmark::State& state) {
  auto r = Renderer(kLabels[0]);
  int score = 0;
  std::string text;
  for (auto _ : state) {
    text = std::to_string(++score);
    TextDraw t;
    t.text = text;
    t.pixelSize = 120;
    t.box = {0, 100, 1080, 200};
    t.hAlign = HAlign::Centre;
    t.vAlign = VAlign::Middle;
    t.color = {255, 255, 255, 255};
    r->DrawText(t);
    r->Present();
  }
}
BENCHMARK(BM_NewScoreText)->Unit(benchmark::kMicrosecond);

void BM_FittedScoreText(benchmark::State& state) {
  auto r = Renderer(kLabels[0]);
  Text label;
  label.fontSize = 120;
  label.minFontSize = 60;
  label.bold = true;
  const Rect box{240, 100, 600, 140};
  int tenths = 0;
  for (auto _ : state) {
    ++tenths;
    label.text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    bool fits = true;
    r->DrawText(LabelDraw(*r, label, box, 1.0f, false, fits));
    r->Present();
  }
}
BENCHMARK(BM_FittedScoreText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
