#include "cli/AndroidApp.h"

#include "app/Settings.h"
#include "engine/core/Debug.h"
#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/platform/android/AndroidServices.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/storage/PrefStore.h"
#include "scenes/Scenes.h"

namespace slant::cli {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// The shipped settings come with the resources (the APK's assets on a phone), the player's
// own file from the data folder, as on the desktop.
app::Settings LoadAndroidSettings(const std::filesystem::path& dataDir) {
  app::Settings settings = app::Settings::BuiltIn();
  if (auto shipped = Resources::ReadFile(app::kSettingsFileName))
    settings = app::ApplySettingsText(std::move(settings), *shipped, std::string("resource ") + app::kSettingsFileName);
  else
    Debug::LogError(std::string("resource ") + app::kSettingsFileName + " is missing; the built-in settings are used");
  const std::filesystem::path player = dataDir / app::kSettingsFileName;
  FileRead read = ReadRegularFile(player, app::kMaxSettingsBytes);
  if (read.ok())
    settings = app::ApplySettingsText(std::move(settings), read.text, player.string());
  else if (read.status != FileRead::Status::Missing)
    Debug::LogError(player.string() + " " + read.problem);
  return settings;
}

}  // namespace

AndroidRun RunAndroidApp(const AndroidAppConfig& config) {
  AndroidRun run;
  AndroidPlatform platform;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  if (ec) Debug::LogError("cannot make the data folder " + config.dataDir.string() + ": " + ec.message());
  PrefStore prefs(config.dataDir / "prefs.txt");

  HostConfig hostConfig;
  hostConfig.headless = config.headless;
  hostConfig.fullscreen = !config.headless;
  DesktopHost host(hostConfig, platform, prefs);
  std::string error;
  if (!host.Init(error)) {
    Debug::LogError("the game cannot start: " + error);
    run.status = 1;
    return run;
  }
  Runtime& runtime = host.runtime();
  scenes::RegisterScenes(runtime);
  prefs.Load();
  app::Settings::SetCurrent(LoadAndroidSettings(config.dataDir));
  host.onBackground = [&prefs] { prefs.Save(); };
  runtime.BootScene(0);

  bool open = true;
  host.MeasureFrameTime();
  while (open && !platform.quitRequested() && !(config.frames && run.frames >= *config.frames)) {
    if (config.beforeFrame) config.beforeFrame(runtime, run.frames);
    open = host.PumpEvents();
    runtime.Frame(config.headless ? kFixedFrame : host.MeasureFrameTime());
    ++run.frames;
  }
  // A normal end (the activity closed, or the game quit): nothing pending is lost.
  prefs.Save();
  run.endScene = runtime.activeSceneName();
  return run;
}

int AndroidMain() {
  const AndroidServices services = InstallAndroidServices();
  if (!services.installed) {
    Debug::LogError("the Android app cannot start: " + services.problem);
    return 1;
  }
  AndroidAppConfig config;
  config.dataDir = services.dataDir;
  return RunAndroidApp(config).status;
}

}  // namespace slant::cli
