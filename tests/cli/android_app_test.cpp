// The Android app's run, on the desktop: the same scenes, store and app frame the phone
// gets, driven frame by frame with the events SDL delivers on a phone (the back button as
// SDL_SCANCODE_AC_BACK, the app going to the background).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/MainManager.h"
#include "app/Settings.h"
#include "cli/AndroidApp.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PrefStore.h"

namespace slant::cli {
namespace {

class AndroidAppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("slant-android-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    config.dataDir = dir;
    config.headless = true;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void StoreConsent() {
    PrefStore prefs(dir / "prefs.txt");
    prefs.SetInt("AgreeSceneCheck", 1);
    ASSERT_TRUE(prefs.Save());
  }
  static void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      e.key.keysym.scancode = scancode;
      e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  std::filesystem::path dir;
  AndroidAppConfig config;
};

// Every launch starts the shared random generator from a new seed, which the run reports;
// a given seed starts it the same way every time.
TEST_F(AndroidAppRun, EveryLaunchDrawsANewSeedAndAGivenOneRepeats) {
  config.frames = 2;
  const AndroidRun first = RunAndroidApp(config);
  const float firstDraw = Random::value();
  const AndroidRun second = RunAndroidApp(config);
  const float secondDraw = Random::value();
  EXPECT_NE(first.seed, second.seed);
  EXPECT_NE(firstDraw, secondDraw);
  config.seed = first.seed;
  EXPECT_EQ(RunAndroidApp(config).seed, first.seed);
  EXPECT_EQ(Random::value(), firstDraw) << "the same seed, the same stream";
}

// The phone reads its settings as the desktop does: the shipped file through the
// resource reader (the APK's assets), then the player's own file over it.
TEST_F(AndroidAppRun, ThePlayersSettingsGoOverTheShippedOnes) {
  Resources::SetFileReader([](const std::string& name) -> std::optional<std::string> {
    if (name == "settings.json") return R"({"socialMediaUrl": "https://shipped.example/", "adUnitId": "shipped"})";
    FileRead read = ReadRegularFile(Resources::Root() / name, kMaxResourceBytes);
    if (!read.ok()) return std::nullopt;
    return std::move(read.text);
  });
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"adUnitId": "the player's unit"})";
  config.frames = 1;
  const AndroidRun run = RunAndroidApp(config);
  Resources::SetFileReader({});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(app::Settings::Current().adUnitId, "the player's unit");
  EXPECT_EQ(app::Settings::Current().socialMediaUrl, "https://shipped.example/");
  EXPECT_EQ(app::Settings::Current().privacyPolicyUrl, app::Settings::BuiltIn().privacyPolicyUrl);
  app::Settings::SetCurrent(app::Settings::BuiltIn());
}

TEST_F(AndroidAppRun, AFreshInstallWaitsAtTheConsentScreen) {
  config.frames = 5;
  const AndroidRun run = RunAndroidApp(config);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.frames, 5);
  EXPECT_EQ(run.endScene, "AgreeScene");
}

TEST_F(AndroidAppRun, TheBackButtonStepsTheMenusBackChainOncePerPress) {
  StoreConsent();
  config.frames = 12;
  std::vector<bool> exitPanel;
  config.beforeFrame = [&](Runtime& runtime, long long frame) {
    if (auto* menu = runtime.FindObjectOfType<app::MainManager>(); menu && frame >= 4)
      exitPanel.push_back(menu->EscapeExitPannel->activeSelf());
    if (frame == 5 || frame == 8) {  // press and release, one frame each way
      Push(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    }
    if (frame == 6 || frame == 9) Push(SDL_KEYUP, SDL_SCANCODE_AC_BACK);
  };
  const AndroidRun run = RunAndroidApp(config);
  EXPECT_EQ(run.endScene, "MainScene");
  // Frames 4..11: closed until the first release (frame 6), open until the second (frame 9).
  EXPECT_EQ(exitPanel, (std::vector<bool>{false, false, false, true, true, true, false, false}));
}

TEST_F(AndroidAppRun, GoingToTheBackgroundMakesPendingWritesDurable) {
  StoreConsent();
  config.frames = 6;
  std::optional<std::int32_t> durableAfterBackground;
  config.beforeFrame = [&](Runtime& runtime, long long frame) {
    if (frame == 3) {
      runtime.prefs().SetInt("score", 42);  // pending, as a game over leaves it
      Push(SDL_APP_WILLENTERBACKGROUND);
    }
    if (frame == 5) {
      PrefStore disk(dir / "prefs.txt");
      disk.Load();
      durableAfterBackground = disk.GetInt("score");
    }
  };
  RunAndroidApp(config);
  EXPECT_EQ(durableAfterBackground, 42);
}

}  // namespace
}  // namespace slant::cli
