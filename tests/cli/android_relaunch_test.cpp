// SDL may run the app's main a second time in the same process (the player quits, then opens
// the app again before Android ends the process). Every class-wide slot and static of the
// game must then start as they do in a fresh process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/AdmobTop.h"
#include "cli/AndroidApp.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/PrefStore.h"

namespace slant::cli {
namespace {

TEST(AndroidAppRelaunch, ASecondMainInTheSameProcessStartsAsTheFirst) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("slant-android-relaunch-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    PrefStore prefs(dir / "prefs.txt");
    prefs.SetInt("AgreeSceneCheck", 1);
    ASSERT_TRUE(prefs.Save());
  }
  AndroidAppConfig config;
  config.dataDir = dir;
  config.headless = true;
  config.frames = 10;

  struct Seen {
    float timeScaleAtStart = -1;
    long long frameCountAtStart = -1;
    bool holderIsThisRunsOwn = false;
  };
  const auto run = [&](Seen& seen, bool freezeAtEnd) {
    config.beforeFrame = [&seen, freezeAtEnd](Runtime& runtime, long long frame) {
      if (frame == 0) {
        seen.timeScaleAtStart = Time::timeScale;
        seen.frameCountAtStart = Time::frameCount;
      }
      if (frame == 9) {
        const app::AdmobTop* holder = runtime.FindObjectOfType<app::AdmobTop>();
        seen.holderIsThisRunsOwn = holder && app::AdmobTop::Instance.get() == holder;
        // As a game left paused leaves it: a menu reached from there runs frozen.
        if (freezeAtEnd) Time::timeScale = 0.0f;
      }
    };
    return RunAndroidApp(config);
  };

  Seen first, second;
  const AndroidRun firstRun = run(first, true);
  ASSERT_EQ(firstRun.status, 0);
  EXPECT_FALSE(app::AdmobTop::Instance) << "the first run's banner holder ended with it";
  const AndroidRun secondRun = run(second, false);
  ASSERT_EQ(secondRun.status, 0);

  EXPECT_EQ(secondRun.endScene, firstRun.endScene);
  EXPECT_EQ(second.timeScaleAtStart, first.timeScaleAtStart);
  EXPECT_EQ(second.timeScaleAtStart, 1.0f);
  EXPECT_EQ(second.frameCountAtStart, 0);
  EXPECT_TRUE(first.holderIsThisRunsOwn);
  EXPECT_TRUE(second.holderIsThisRunsOwn) << "the second run's menu has its own banner holder";
  EXPECT_GT(Time::time, 0.0) << "time runs in the second run";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::cli
