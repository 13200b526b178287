#include "cli/GameStart.h"

#include <system_error>

#include "app/AppFrame.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/FontLibrary.h"
#include "localisation/Languages.h"
#include "scenes/Scenes.h"

namespace slant::cli {

GameStart::GameStart(const GameStartConfig& config, DesktopPlatform& platform)
    : config_(config), prefs_(config.dataDir / "prefs.txt"), host_(config.host, platform, prefs_) {}

Status GameStart::Start() {
  // First, so whatever the start builds draws from the run's own stream.
  seed_ = config_.seed ? *config_.seed : Random::EntropySeed();
  Random::InitState(seed_);
  // The fonts' configuration is read while the window opens and the scenes register,
  // unless the faces chosen at the last start are all still there.
  FontLibrary::LoadFontConfigurationAhead(config_.dataDir / "font-choices.txt");

  std::error_code ec;
  std::filesystem::create_directories(config_.dataDir, ec);
  if (ec) {
    const std::string why = "cannot use the data folder " + config_.dataDir.string() + ": " + ec.message();
    if (config_.dataDirRequired) return Status::Failure(why);
    Debug::LogError(why + "; the game plays on without saving");
  }

  if (std::string error; !host_.Init(error)) return Status::Failure(error);
  Runtime& runtime = host_.runtime();
  scenes::RegisterScenes(runtime);
  if (config_.scene) {
    firstScene_ = runtime.SceneIndex(*config_.scene);
    if (firstScene_ < 0) return Status::Failure("--scene: there is no scene \"" + *config_.scene + "\"");
  }

  prefs_.Load();
  // The first screen's language: a large face of it is readied while the first frame
  // draws the rest.
  if (const auto choice = ChooseLanguage(prefs_.GetInt(app::kLanguageStats, 0), runtime.platform()))
    FontLibrary::OpenAhead(choice->columnKey);
  app::Settings::SetCurrent(app::LoadSettings(config_.dataDir, config_.shippedSettings, config_.shippedSettingsName));
  host_.onBackground = [this] { prefs_.Save(); };
  return {};
}

void GameStart::BootFirstScene() { host_.runtime().BootScene(firstScene_); }

}  // namespace slant::cli
