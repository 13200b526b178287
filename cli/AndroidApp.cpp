#include "cli/AndroidApp.h"

#include "app/Settings.h"
#include "cli/GameStart.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/platform/android/AndroidServices.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "localisation/AppRestart.h"

namespace slant::cli {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// The shipped settings come with the resources (the APK's assets on a phone), the player's
// own file from the data folder, as on the desktop.
FileRead ReadShipped(const std::string& fileName) {
  if (auto text = Resources::ReadFile(fileName)) return FileRead::Text(std::move(*text));
  return {};  // missing
}

}  // namespace

AndroidRun RunAndroidApp(const AndroidAppConfig& config) {
  // SDL may call the app's main again in the same process: the clock and the time scale
  // start as in a fresh one (the class-wide slots died with the last run's objects).
  Time::Reset();
  AndroidRun run;
  AndroidPlatform platform;
  GameStartConfig start;
  start.dataDir = config.dataDir;
  start.dataDirRequired = false;
  start.host.headless = config.headless;
  start.host.fullscreen = !config.headless;
  start.seed = config.seed;
  start.shippedSettings = ReadShipped;
  start.shippedSettingsName = std::string("resource ") + app::kSettingsFileName;
  GameStart game(start, platform);
  if (const Status started = game.Start(); !started) {
    Debug::LogError("the game cannot start: " + started.why());
    run.status = 1;
    return run;
  }
  run.seed = game.seed();
  Debug::Log("random seed " + std::to_string(run.seed));
  DesktopHost& host = game.host();
  Runtime& runtime = game.runtime();
  game.BootFirstScene();

  bool open = true;
  host.MeasureFrameTime();
  while (open && !platform.quitRequested() && !(config.frames && run.frames >= *config.frames)) {
    if (config.beforeFrame) config.beforeFrame(runtime, run.frames);
    open = host.PumpEvents();
    runtime.Frame(config.headless ? kFixedFrame : host.MeasureFrameTime());
    ++run.frames;
  }
  // A normal end (the activity closed, or the game quit): nothing pending is lost.
  game.prefs().Save();
  run.endScene = runtime.activeSceneName();
  return run;
}

int AndroidMain() {
  const AndroidServices services = InstallAndroidServices(localisation::RestartJavaMembers());
  if (!services.installed) {
    Debug::LogError("the Android app cannot start: " + services.problem);
    return 1;
  }
  AndroidAppConfig config;
  config.dataDir = services.dataDir;
  return RunAndroidApp(config).status;
}

}  // namespace slant::cli
