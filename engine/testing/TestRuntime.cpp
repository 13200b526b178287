/*
 * Sets up a runtime with UI and physics over a private temporary folder, and drives it frame by
 * frame. Input helpers queue their events first and then step once, so a press and its release
 * reach the same frame. Scenes must be added before Boot looks them up by name.
 */
#include "engine/testing/TestRuntime.h"

#include <unistd.h>

#include <atomic>

#include "engine/ads/BannerSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UISystem.h"

namespace slant {
namespace {
std::filesystem::path FreshFolder() {
  // The process id separates test programs running at once, and the counter separates harnesses
  // within one program.
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("slant-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A killed earlier run with the same process id may have left its folder behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestRuntime::TestRuntime() : dir_(FreshFolder()), prefs(dir_ / "prefs.txt"), runtime(platform, prefs) {
  Time::Reset();
  Random::InitState(1);
  prefs.Load();
  runtime.AddSystem<UISystem>();
  runtime.AddSystem<Physics2D>();
}

TestRuntime::~TestRuntime() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

RenderSystem& TestRuntime::AddRenderer(std::unique_ptr<Renderer> renderer) {
  RenderSystem& render = runtime.AddSystem<RenderSystem>(std::move(renderer));
  render.AddOverlayPass(runtime.GetSystem<UISystem>()->Overlay(runtime));
  render.AddOverlayPass(ads::BannerSystem::For(runtime).Overlay(render));
  return render;
}

void TestRuntime::AddScene(std::string name, SceneBuilder build) {
  runtime.RegisterScene(std::move(name), std::move(build));
}

void TestRuntime::Boot(std::string_view sceneName) { runtime.BootScene(runtime.SceneIndex(sceneName)); }

void TestRuntime::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) runtime.Frame(seconds);
}

void TestRuntime::RunFor(float seconds) {
  // Rounds to the nearest whole frame: 0.1 s gives about 6.5, cut to 6 frames, while 0.008 s gives
  // about 0.98 and runs none.
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  Step(frames);
}

bool TestRuntime::Press(std::string_view handler) { return PressButton(runtime, handler); }

void TestRuntime::ReleaseBack() {
  runtime.input().QueueKeyDown(KeyCode::Escape);
  runtime.input().QueueKeyUp(KeyCode::Escape);
  Step();
}

void TestRuntime::Tap(Vec2 canvasPoint) {
  runtime.input().QueuePointer({PointerEvent::Kind::Down, canvasPoint});
  runtime.input().QueuePointer({PointerEvent::Kind::Up, canvasPoint});
  Step();
}

PrefStore TestRuntime::DurableStore() const {
  PrefStore s(dir_ / "prefs.txt");
  // Load sets a corrupt file aside, so this call can rename the file on disk.
  s.Load();
  return s;
}

}  // namespace slant
