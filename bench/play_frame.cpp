// One frame of the play scene, headless: start, input, the physics steps, every
// component's ticks and the end of the frame (no drawing). With the scene's own five
// hazards, and with 10, 50, 200, 1000 and 5000. The runner is made untouchable and turns every
// second and a half, so a run never ends and stays inside the walls; the hazard stream
// recycles as in play.
//
// Heap allocations are counted by replacing the global operator new: `allocs_per_frame`
// over every frame measured, `quiet_allocs_per_frame` over frames in which no hazard was
// recycled (the goal is zero), `recycle_allocs` per recycling frame (a hazard is
// destroyed and a new one built from its template, which allocates by its nature, and
// the physics world makes records for its body and shapes until its pools have grown to
// the most it has held).
//
// Goals: a frame under 0.1 ms at the default load, under 1 ms at 1000 hazards; no worse
// than linear growth with the hazard count (at most 1 µs a hazard at 5000); no heap
// allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include "bench/PlayBench.h"
#include "engine/testing/AllocationCounter.h"

namespace {

using namespace slant;
using namespace slant::bench;

void BM_PlayFrame(benchmark::State& state) {
  Play play(static_cast<int>(state.range(0)));
  const long long before = testing::AllocationCount();
  for (auto _ : state) play.Frame();
  const long long frames = static_cast<long long>(state.iterations());
  state.counters["hazards"] = HazardsInPlay(play.t.runtime);
  const Physics2D& physics = *play.t.runtime.GetSystem<Physics2D>();
  state.counters["bodies"] = physics.bodyCount();
  state.counters["touching"] = physics.touchingPairCount();
  state.counters["swept"] = physics.sweptShapeCount();
  state.counters["allocs_per_frame"] =
      static_cast<double>(testing::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["game_over"] = stage::PlayerCtrl::instance->isGameover ? 1 : 0;
}
BENCHMARK(BM_PlayFrame)
    ->Arg(kSceneHazards)
    ->Arg(2 * kSceneHazards)
    ->Arg(10 * kSceneHazards)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// Allocation census over a minute of play: frames split by whether the stream recycled.
void BM_PlayAllocations(benchmark::State& state) {
  Play play(static_cast<int>(state.range(0)));
  const Physics2D& physics = *play.t.runtime.GetSystem<Physics2D>();
  long long quietFrames = 0, quietAllocs = 0, recycleFrames = 0, recycleAllocs = 0, worstQuiet = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3600; ++i) {
      // A recycle touches two frames: the one that destroys and builds, and the next one,
      // in which the new hazard's body and shapes join the physics world.
      const long long destroyed = play.probe->destroyed;
      const std::size_t objects = play.t.runtime.objectCount();
      const int shapes = physics.shapeCount();
      const long long before = testing::AllocationCount();
      play.Frame();
      const long long used = testing::AllocationCount() - before;
      const bool recycled = play.probe->destroyed != destroyed || play.t.runtime.objectCount() != objects ||
                            physics.shapeCount() != shapes;
      if (recycled) {
        ++recycleFrames;
        recycleAllocs += used;
      } else {
        ++quietFrames;
        quietAllocs += used;
        if (used > worstQuiet) worstQuiet = used;
      }
    }
  }
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["quiet_allocs_per_frame"] =
      quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0;
  state.counters["quiet_allocs_worst"] = static_cast<double>(worstQuiet);
  state.counters["recycle_frames"] = static_cast<double>(recycleFrames);
  state.counters["recycle_allocs"] =
      recycleFrames ? static_cast<double>(recycleAllocs) / static_cast<double>(recycleFrames) : 0;
}
BENCHMARK(BM_PlayAllocations)
    ->Arg(kSceneHazards)
    ->Arg(10 * kSceneHazards)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
