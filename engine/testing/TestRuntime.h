#pragma once
// The harness that tests drive scenes with: a headless runtime at a fixed frame time, the
// fake platform, a preference store in a fresh temporary folder, a captured log, real
// physics and UI input (no window, nothing drawn).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant {

class TestRuntime {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  TestRuntime();
  ~TestRuntime();
  TestRuntime(const TestRuntime&) = delete;
  TestRuntime& operator=(const TestRuntime&) = delete;

  // Registers a scene (in index order) and builds the first one with Boot.
  void AddScene(std::string name, SceneBuilder build);
  void Boot(std::string_view sceneName);

  // Runs `frames` frames of `seconds` real time each.
  void Step(int frames = 1, float seconds = kFrame);
  // Runs frames until `seconds` of real time have passed.
  void RunFor(float seconds);

  // Clicks the active, interactable button bound to `handler`, as a tap would; false when
  // there is none. The click runs at once, outside any frame.
  bool Press(std::string_view handler);
  // Releases the back key in the next frame and runs that frame.
  void ReleaseBack();
  // A pointer down and up at a canvas point in the next frame, and runs that frame.
  void Tap(Vec2 canvasPoint);

  // Adds a render system drawing with `renderer`, with the overlays the desktop host adds
  // over the world: the UI canvas, then the banner advert.
  RenderSystem& AddRenderer(std::unique_ptr<Renderer> renderer);

  // The store as a fresh start of the app would find it on disk (durable values only).
  PrefStore DurableStore() const;
  std::filesystem::path storeFile() const { return dir_ / "prefs.txt"; }

  FakePlatform platform;
  LogCapture log;

 private:
  std::filesystem::path dir_;

 public:
  PrefStore prefs;
  Runtime runtime;
};

}  // namespace slant
