#include "engine/platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "engine/ads/BannerSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/QuitSignal.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/UISystem.h"

namespace slant {

DesktopHost::DesktopHost(HostConfig config, DesktopPlatform& platform, PrefStore& prefs)
    : config_(std::move(config)), platform_(platform), prefs_(prefs) {}

DesktopHost::~DesktopHost() {
  // The process is ending (the window closed, a quit signal, the game's own quit): the
  // audio device is let go instead of closed, since closing it waits on the sound server,
  // and SDL's audio is not shut down either, which would close it all the same. Pending
  // writes were saved before this.
  const bool processEnding = endingProcess_ || platform_.quitRequested();
  if (processEnding && runtime_)
    if (AudioSystem* audio = runtime_->GetSystem<AudioSystem>()) audio->AbandonForProcessEnd();
  runtime_.reset();  // objects and systems go while SDL is still up
  if (window_) SDL_DestroyWindow(window_);
  if (!sdlStarted_) return;
  if (processEnding)
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  else
    SDL_Quit();
}

bool DesktopHost::Init(std::string& error) {
  if (config_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError() +
            (config_.headless ? "" : " (use --headless where there is no display)");
    return false;
  }
  sdlStarted_ = true;
  {
    // Room ahead in SDL's event queue, which keeps every entry it has made: a burst of
    // events in play (a drag's motions, the window's own) takes kept entries.
    constexpr int kEventRoom = 128;
    SDL_Event room{};
    room.type = SDL_USEREVENT;
    for (int i = 0; i < kEventRoom; ++i) SDL_PushEvent(&room);
    SDL_FlushEvent(SDL_USEREVENT);
  }
  if (!config_.headless) {
    // Without an X or Wayland server SDL quietly falls back to a driver that shows
    // nothing, and the game would run unseen until killed. A driver named on purpose
    // (SDL_VIDEODRIVER) is the caller's choice and is kept.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver ? driver : "";
    if ((!asked || !*asked) && (name.empty() || name == "offscreen" || name == "dummy")) {
      error = "no display found; use --headless";
      return false;
    }
  }

  std::unique_ptr<Renderer> renderer;
  if (config_.headless) {
    renderer = SdlRenderer::CreateOffscreen(config_.canvasWidth, config_.canvasHeight);
  } else {
    // Half the canvas, or less when the display is small, in the game's portrait shape.
    int h = config_.canvasHeight / 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) h = std::min(h, usable.h * 9 / 10);
    const int w = h * config_.canvasWidth / config_.canvasHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError() + " (use --headless where there is no display)";
      return false;
    }
    renderer = SdlRenderer::CreateForWindow(window_);
    if (!renderer) renderer = SdlRenderer::CreateForWindow(window_, true);
  }
  if (!renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }

  runtime_ = std::make_unique<Runtime>(platform_, prefs_);
  runtime_->AddSystem<UISystem>();
  runtime_->AddSystem<Physics2D>();
  AudioSystem::Config audio;
  if (config_.headless) audio.driver = "dummy";
  runtime_->AddSystem<AudioSystem>(audio);
  render_ = &runtime_->AddSystem<RenderSystem>(std::move(renderer));
  // Over the world, in this order: the UI canvas, then the banner advert.
  render_->AddOverlayPass(runtime_->GetSystem<UISystem>()->Overlay(*runtime_));
  render_->AddOverlayPass(ads::BannerSystem::For(*runtime_).Overlay(*render_));
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

Vec2 DesktopHost::WindowToCanvas(float x, float y) const {
  if (!render_) return {x, y};
  Vec2 out{x, y};
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 size = render_->renderer().outputSize();
    if (ww > 0 && wh > 0) out = {x * size.x / static_cast<float>(ww), y * size.y / static_cast<float>(wh)};
  }
  return render_->canvas().OutputToCanvas(out);
}

void DesktopHost::EnterBackground() {
  if (inBackground_) return;
  inBackground_ = true;
  if (onBackground) onBackground();
  if (runtime_) runtime_->NotifyApplicationPause(true);
}

void DesktopHost::EnterForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  if (runtime_) runtime_->NotifyApplicationPause(false);
}

bool DesktopHost::PumpEvents() {
  Input& input = runtime_->input();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:  // the window closed
        open = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        EnterBackground();
        break;
      case SDL_APP_TERMINATING:
        // A phone ending the app: the last chance to save, whether or not it was sent to
        // the background first.
        if (inBackground_ && onBackground)
          onBackground();
        else
          EnterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        EnterForeground();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) EnterBackground();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) EnterForeground();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK:
            k = KeyCode::Escape;
            break;
          case SDLK_LEFT:
            k = KeyCode::Left;
            break;
          case SDLK_RIGHT:
            k = KeyCode::Right;
            break;
          case SDLK_SPACE:
            k = KeyCode::Space;
            break;
          case SDLK_RETURN:
            k = KeyCode::Return;
            break;
          default:
            continue;
        }
        if (e.type == SDL_KEYDOWN)
          input.QueueKeyDown(k);
        else
          input.QueueKeyUp(k);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          input.QueuePointer({PointerEvent::Kind::Down, WindowToCanvas(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          input.QueuePointer({PointerEvent::Kind::Drag, WindowToCanvas(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          input.QueuePointer({PointerEvent::Kind::Up, WindowToCanvas(e.button.x, e.button.y)});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // One finger drives the pointer: the first down, until it lifts.
        if (e.type == SDL_FINGERDOWN && fingerDown_ >= 0) break;
        if (e.type != SDL_FINGERDOWN && e.tfinger.fingerId != fingerDown_) break;
        int ww = static_cast<int>(config_.canvasWidth), wh = static_cast<int>(config_.canvasHeight);
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        const Vec2 p = WindowToCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                          : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                   : PointerEvent::Kind::Drag;
        fingerDown_ = e.type == SDL_FINGERUP ? -1 : static_cast<long long>(e.tfinger.fingerId);
        input.QueuePointer({kind, p});
        break;
      }
      default:
        break;
    }
  }
  // SIGTERM or SIGINT take the same way out as closing the window.
  const bool goOn = open && !QuitSignalled();
  if (!goOn) endingProcess_ = true;  // the end of the process follows: see the destructor
  return goOn;
}

float DesktopHost::MeasureFrameTime() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return static_cast<float>(std::clamp(seconds, 0.0, 0.1));
}

bool DesktopHost::SaveScreenshot(const std::filesystem::path& path) {
  if (!render_) return false;
  return render_->renderer().SaveScreenshot(path);
}

}  // namespace slant
