// The Android app's run, on the desktop: the same scenes, store and app frame the phone
// gets, driven frame by frame with the events SDL delivers on a phone (the back button as
// SDL_SCANCODE_AC_BACK, the app going to the background).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/MainManager.h"
#include "cli/AndroidApp.h"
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
