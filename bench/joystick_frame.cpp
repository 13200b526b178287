// One frame of the joystick room while the finger drags, headless: the drag event through
// the touch area to the joystick (the knob moves, the character turns), the character's
// walk, the door's check and the end of the frame (no drawing). The finger circles the
// touch point once every two seconds, so the character walks a small circle in the room
// and never reaches the door.
//
// Heap allocations are counted by replacing the global operator new: `allocs_per_frame`
// over every frame measured.
//
// Goals: a frame under 0.1 ms; no heap allocation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "prototypes/JoystickMove.h"
#include "scenes/Scenes.h"

namespace {

using namespace slant;

constexpr Vec2 kTouch{540, 1300};
constexpr float kFingerReach = 120;  // canvas pixels from the touch point
constexpr int kFramesPerTurn = 120;

class Room {
 public:
  Room() {
    t.AddScene("JoystickScene", scenes::BuildJoystickScene);
    t.Boot("JoystickScene");
    t.Step();
    t.runtime.input().QueuePointer({PointerEvent::Kind::Down, kTouch});
    t.Step();
    for (int i = 0; i < 240; ++i) Frame();
  }

  void Frame() {
    const float a = 6.2831853f * static_cast<float>(frame_++ % kFramesPerTurn) / kFramesPerTurn;
    t.runtime.input().QueuePointer(
        {PointerEvent::Kind::Drag, {kTouch.x + kFingerReach * std::sin(a), kTouch.y - kFingerReach * std::cos(a)}});
    t.Step();
  }

  TestRuntime t;

 private:
  long long frame_ = 0;
};

void BM_JoystickDragFrame(benchmark::State& state) {
  Room room;
  const long long before = testing::AllocationCount();
  for (auto _ : state) room.Frame();
  const long long frames = static_cast<long long>(state.iterations());
  state.counters["allocs_per_frame"] =
      static_cast<double>(testing::AllocationCount() - before) / static_cast<double>(frames);
  const auto& stick = prototypes::JoystickMove::Instance(room.t.runtime);
  state.counters["walking"] = stick.MoveFlag ? 1 : 0;
  state.counters["stage"] = stick.StageNum;
  state.counters["errors"] = static_cast<double>(room.t.log.Texts(LogLevel::Error).size());
}
BENCHMARK(BM_JoystickDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
