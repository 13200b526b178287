// One rendered 1080 × 1920 frame with the software renderer over an offscreen surface,
// of a scene shaped like the play scene: a backdrop, hazards, pickups, spinning rings,
// the runner, and a dozen UI texts in several scripts over panels and buttons.
// Goal: a steady frame under 8 ms; a frame whose score text changes also under 8 ms.
// BM_SteadyFrame/1 blends the texts into the rows as the offscreen renderer does, /0 has
// SDL copy them, to compare.
//
// BM_SubmitFrame: the CPU a frame of the real play scene costs outside rasterising:
// logic, physics, UI, and building the draw lists, handed to the null renderer, which
// records the draw calls as a GPU's command list would take them. Goal: under 0.1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PlayBench.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PrefStore.h"

namespace {

using namespace slant;

struct Scene30 {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime{platform, prefs};
  RenderSystem* rs = nullptr;
  std::string score = "0";
  std::vector<std::string> labels = {"Best 1280", "Pause",   "Sound on",  "Help",        "Restart",   "Menu",
                                     "최고 점수", "النتيجة", "คะแนนสูงสุด", "Лучший счёт", "ゲーム開始"};

  Scene30() {
    rs = &runtime.AddSystem<RenderSystem>(SdlRenderer::CreateOffscreen(1080, 1920));
    rs->AddOverlayPass([this](Renderer& r) { DrawUi(r); });
    runtime.RegisterScene("bench", [](Scene& s) {
      Camera& cam = s.CreateObject("Main Camera").AddComponent<Camera>();
      cam.orthographicSize = 5;
      const auto add = [&](ShapeKind kind, Vec3 at, Vec2 size, Color c, int order, float rot = 0) {
        Object& o = s.CreateObject("shape");
        o.localPosition = at;
        o.localRotation = rot;
        Sprite& sp = o.AddComponent<Sprite>();
        sp.shape = kind;
        sp.size = size;
        sp.color = c;
        sp.sortingOrder = order;
        sp.cornerRadius = 0.15f;
        sp.thickness = 0.12f;
      };
      // Backdrop: three tiles, each one view high (they overlap the view partly).
      for (int i = 0; i < 3; ++i)
        add(ShapeKind::Rect, {0, -10.0f + 10.0f * i, 0}, {5.7f, 10},
            {30, 40, static_cast<std::uint8_t>(70 + 20 * i), 255}, -10);
      // Hazards and pickups.
      for (int i = 0; i < 12; ++i)
        add(i % 2 ? ShapeKind::Triangle : ShapeKind::RoundedRect, {-2.2f + 0.4f * i, -4.0f + 0.7f * i, 0}, {0.6f, 0.6f},
            {220, 60, 60, 255}, 0, 15.0f * i);
      for (int i = 0; i < 8; ++i)
        add(ShapeKind::Star, {-2.0f + 0.55f * i, 3.0f - 0.5f * i, 0}, {0.5f, 0.5f}, {250, 210, 60, 255}, 1, 9.0f * i);
      for (int i = 0; i < 4; ++i) add(ShapeKind::Ring, {-1.5f + i, 1.0f, 0}, {1.2f, 1.2f}, {90, 200, 240, 230}, 1);
      add(ShapeKind::Circle, {0, -1, 0}, {0.5f, 0.5f}, {255, 255, 255, 255}, 5);
      add(ShapeKind::Circle, {0, -1.4f, 0}, {0.3f, 0.3f}, {255, 255, 255, 128}, 4);
      add(ShapeKind::Rect, {0, 4.6f, 0}, {5.7f, 0.8f}, {0, 0, 0, 160}, 8);  // a top bar
    });
    runtime.BootScene(0);
  }

  void DrawUi(Renderer& r) {
    const CanvasMapping m = CanvasMapping::ForOutput(r.outputSize());
    ShapeDraw panel = ShapeDraw::RectIn(m.CanvasToOutput(Rect{140, 1300, 800, 420}), {20, 20, 30, 200});
    panel.kind = ShapeKind::RoundedRect;
    panel.cornerRadius = m.CanvasToOutputLength(40);
    r.FillShape(panel);
    TextDraw t;
    t.text = score;
    t.pixelSize = m.CanvasToOutputLength(96);
    t.box = m.CanvasToOutput(Rect{0, 120, 1080, 140});
    t.hAlign = HAlign::Centre;
    t.bold = true;
    r.DrawText(t);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const Rect box{160.0f + 400.0f * (i % 2), 1320.0f + 70.0f * (i / 2), 360, 64};
      ShapeDraw button = ShapeDraw::RectIn(m.CanvasToOutput(box), {60, 120, 200, 255});
      button.kind = ShapeKind::RoundedRect;
      button.cornerRadius = m.CanvasToOutputLength(16);
      if (i < 4) r.FillShape(button);
      TextDraw label;
      label.text = labels[i];
      label.pixelSize = m.CanvasToOutputLength(44);
      label.box = m.CanvasToOutput(box);
      label.hAlign = HAlign::Centre;
      label.vAlign = VAlign::Middle;
      r.DrawText(label);
    }
  }
};

void BM_SteadyFrame(benchmark::State& state) {
  Scene30 scene;
  // Texts blended into the rows by the offscreen renderer (1), or copied by SDL (0).
  static_cast<OffscreenRenderer&>(scene.rs->renderer()).SetBlendTexturesInRows(state.range(0) != 0);
  scene.rs->OnRender(scene.runtime);  // texts rasterised once
  scene.rs->OnRender(scene.runtime);  // and noted
  for (auto _ : state) scene.rs->OnRender(scene.runtime);
  state.SetLabel(state.range(0) ? "1080x1920 software, 30 sprites, 12 texts blended in rows"
                                : "1080x1920 software, 30 sprites, 12 texts copied by SDL");
}
BENCHMARK(BM_SteadyFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FrameWithNewScore(benchmark::State& state) {
  Scene30 scene;
  scene.rs->OnRender(scene.runtime);
  int score = 0;
  for (auto _ : state) {
    scene.score = std::to_string(++score);
    scene.rs->OnRender(scene.runtime);
  }
  state.SetLabel("the score text changes every frame");
}
BENCHMARK(BM_FrameWithNewScore)->Unit(benchmark::kMillisecond);

void BM_SubmitFrame(benchmark::State& state) {
  bench::Play play(bench::kSceneHazards, true);
  const auto& null = static_cast<const NullRenderer&>(play.render->renderer());
  for (auto _ : state) play.Frame();
  state.counters["shapes"] = static_cast<double>(null.shapes.size());
  state.counters["texts"] = static_cast<double>(null.texts.size());
  state.SetLabel("play scene, null renderer recording the draw calls");
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
