#pragma once
// The desktop host: the window (or an offscreen surface when headless), the event pump
// that turns mouse, touch and keys into the frame's input, and the engine systems every
// run needs (UI, physics, audio, rendering).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

struct SDL_Window;

namespace slant {

class DesktopPlatform;
class PrefStore;
class RenderSystem;

struct HostConfig {
  bool headless = false;    // no window: SDL's offscreen video driver, needs no display
  bool fullscreen = false;  // full screen on the desktop instead of a window
  int canvasWidth = 1080;   // the portrait resolution the game asks for
  int canvasHeight = 1920;
  std::string title = "Slant";
};

class DesktopHost {
 public:
  DesktopHost(HostConfig config, DesktopPlatform& platform, PrefStore& prefs);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens SDL, the window or offscreen surface and the systems. False with `error` set when
  // there is no way to show the game.
  bool Init(std::string& error);

  Runtime& runtime() { return *runtime_; }
  RenderSystem* renderSystem() const { return render_; }

  // Moves the events that arrived since the last call into the runtime's input. False when
  // the player closed the window or a quit signal arrived (QuitSignal.h).
  bool PumpEvents();
  // Real seconds since the previous call (clamped so a stall does not become a leap).
  float MeasureFrameTime();
  bool SaveScreenshot(const std::filesystem::path& path);

  // The platform's two notices: the app went to the background, or came back. Going to
  // the background calls onBackground (pending preferences are saved there), then tells
  // the components; a second notice in a row of the same kind does nothing. The event
  // pump calls these for the system's events; scripts call them directly.
  void EnterBackground();
  void EnterForeground();
  bool inBackground() const { return inBackground_; }

  // Called when the app goes to the background (pending preferences are saved there).
  std::function<void()> onBackground;

 private:
  Vec2 WindowToCanvas(float x, float y) const;

  HostConfig config_;
  DesktopPlatform& platform_;
  PrefStore& prefs_;
  std::unique_ptr<Runtime> runtime_;
  RenderSystem* render_ = nullptr;
  SDL_Window* window_ = nullptr;
  bool sdlStarted_ = false;
  bool mouseDown_ = false;
  bool inBackground_ = false;
  bool endingProcess_ = false;  // the window closed or a quit signal came
  long long fingerDown_ = -1;
  std::uint64_t lastCounter_ = 0;
};

}  // namespace slant
