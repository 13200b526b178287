// One frame of the colour-match game and one of the bounce game, headless: start, input,
// the physics steps, every component's ticks and the end of the frame (no drawing).
//
// ColorScene: the game is started with a tap and the ball kept hovering between its start
// zone and the first obstacle by taps on the screen (a real pointer press through the tap
// area), so the frame holds the ball, the turning ring of 36 trigger pieces, its changer
// and star, the dead zone and the following camera, and the game never ends.
// JumpScene: the field of 200 one-way platforms laid by the generator, the ball bouncing
// on it untouched (it climbs to the platforms above its column and bounces on for good).
//
// Heap allocations are counted by replacing the global operator new; `allocs_per_frame`
// over every frame measured. Goals: a frame under 0.1 ms; no heap allocation in a steady
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "colourball/BounceRun.h"
#include "colourball/GameOverWatch.h"
#include "colourball/LevelGenerator.h"
#include "colourball/Player.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"

namespace {

using namespace slant;

constexpr Vec2 kTapPoint{540, 1100};
// The ball hovers: a tap whenever it falls below this height (world units).
constexpr float kHoverFloor = -3.9f;

class Colour {
 public:
  Colour() {
    t.AddScene("ColorScene", scenes::BuildColorScene);
    t.Boot("ColorScene");
    t.Step();
    t.Tap(kTapPoint);
    for (int i = 0; i < 600; ++i) Frame();
  }
  void Frame() {
    const colourball::Player& ball = *colourball::Player::instance;
    if (ball.gameObject().position().y < kHoverFloor && ball.rb->velocity().y < 0) {
      t.runtime.input().QueuePointer({PointerEvent::Kind::Down, kTapPoint});
      t.runtime.input().QueuePointer({PointerEvent::Kind::Up, kTapPoint});
    }
    t.Step();
  }
  bool over() const { return t.runtime.FindObjectOfType<colourball::GameOverWatch>()->gameOver(); }
  TestRuntime t;
};

class Jump {
 public:
  // `platforms` < 0: the field the scene lays itself. With `drawn`, a render system over
  // the null renderer takes every frame's draw calls too.
  explicit Jump(int platforms = -1, bool drawn = false) {
    if (drawn) render = &t.AddRenderer(std::make_unique<NullRenderer>());
    t.AddScene("JumpScene", scenes::BuildJumpScene);
    t.Boot("JumpScene");
    if (platforms >= 0) t.runtime.FindObjectOfType<colourball::LevelGenerator>()->numberOfPlatforms = platforms;
    for (int i = 0; i < 600; ++i) t.Step();
  }
  void Frame() { t.Step(); }
  TestRuntime t;
  RenderSystem* render = nullptr;
};

template <typename Game>
void Report(benchmark::State& state, Game& game, long long allocations) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["bodies"] = game.t.runtime.template GetSystem<Physics2D>()->bodyCount();
  state.counters["shapes"] = game.t.runtime.template GetSystem<Physics2D>()->shapeCount();
  state.counters["objects"] = static_cast<double>(game.t.runtime.objectCount());
}

void BM_ColorSceneFrame(benchmark::State& state) {
  Colour game;
  const long long before = testing::AllocationCount();
  for (auto _ : state) game.Frame();
  Report(state, game, testing::AllocationCount() - before);
  state.counters["game_over"] = game.over() ? 1 : 0;
  state.counters["score"] = colourball::Player::instance->score;
}
BENCHMARK(BM_ColorSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_JumpSceneFrame(benchmark::State& state) {
  Jump game;
  const long long before = testing::AllocationCount();
  for (auto _ : state) game.Frame();
  Report(state, game, testing::AllocationCount() - before);
  const colourball::BounceRun& run = *colourball::BounceRun::instance;
  state.counters["game_over"] = run.gameOver() ? 1 : 0;
  state.counters["height"] = run.height();
  int platforms = 0;
  for (Object* o : game.t.runtime.roots()) platforms += o->name() == "Platform" ? 1 : 0;
  state.counters["platforms"] = platforms;
}
BENCHMARK(BM_JumpSceneFrame)->Unit(benchmark::kMicrosecond);

// The bounce scene drawn (the null renderer records the draw calls) with a field of
// 200 to 20000 platforms. Only the few platforms in view are drawn; the rest cost a look
// at their still collider (its object and fields against what its shape was built from,
// and whether the ball is within reach of it: only the platforms near the ball are in
// Box2D's world) and a cull test each. Goal: linear, 20000 platforms at most 20 times the
// 1000 figure.
void BM_JumpSceneDrawn(benchmark::State& state) {
  Jump game(static_cast<int>(state.range(0)), true);
  const auto& null = static_cast<const NullRenderer&>(game.render->renderer());
  for (auto _ : state) game.Frame();
  state.counters["shapes_drawn"] = static_cast<double>(null.shapes.size());
  state.counters["sprites"] = static_cast<double>(2 * state.range(0));
  state.counters["game_over"] = colourball::BounceRun::instance->gameOver() ? 1 : 0;
}
BENCHMARK(BM_JumpSceneDrawn)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The drawing alone of that scene (RenderSystem::OnRender, no frame logic or physics).
void BM_JumpSceneDrawOnly(benchmark::State& state) {
  Jump game(static_cast<int>(state.range(0)), true);
  for (auto _ : state) game.render->OnRender(game.t.runtime);
}
BENCHMARK(BM_JumpSceneDrawOnly)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Allocation census over a minute of each game: every frame counted, the worst one kept.
template <typename Game>
void Census(benchmark::State& state) {
  Game game;
  long long total = 0, worst = 0, frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3600; ++i) {
      const long long before = testing::AllocationCount();
      game.Frame();
      const long long used = testing::AllocationCount() - before;
      total += used;
      worst = used > worst ? used : worst;
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
  state.counters["allocs_worst_frame"] = static_cast<double>(worst);
}
void BM_ColorSceneAllocations(benchmark::State& state) { Census<Colour>(state); }
void BM_JumpSceneAllocations(benchmark::State& state) { Census<Jump>(state); }
BENCHMARK(BM_ColorSceneAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpSceneAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
