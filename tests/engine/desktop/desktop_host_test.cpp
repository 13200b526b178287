// The desktop host without a display: offscreen video, pointer input mapped onto the
// canvas, the background notice, screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/QuitSignal.h"
#include "engine/storage/PrefStore.h"

namespace slant {
namespace {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostConfig c;
    c.headless = true;
    host = std::make_unique<DesktopHost>(c, platform, prefs);
    std::string error;
    ASSERT_TRUE(host->Init(error)) << error;
    host->runtime().RegisterScene("Empty", [](Scene&) {});
    host->runtime().BootScene(0);
  }
  DesktopPlatform platform;
  PrefStore prefs;
  std::unique_ptr<DesktopHost> host;
};

// Records the background notices it gets.
class PauseLog : public Component {
  SLANT_COMPONENT(PauseLog)
 public:
  std::vector<bool> notices;
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

TEST_F(HostTest, GoingToTheBackgroundAndBackIsReportedOnceEach) {
  PauseLog& log = host->runtime().CreateObject("log").AddComponent<PauseLog>();
  int saves = 0;
  host->onBackground = [&] { ++saves; };
  const auto push = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  // The system says "will enter" and then "did enter": one notice, one save.
  push(SDL_APP_WILLENTERBACKGROUND);
  push(SDL_APP_DIDENTERBACKGROUND);
  EXPECT_TRUE(host->PumpEvents());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(host->inBackground());
  push(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_TRUE(host->PumpEvents());
  EXPECT_FALSE(host->inBackground());
  host->EnterBackground();
  host->EnterForeground();
  host->EnterForeground();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(log.notices, (std::vector<bool>{true, false, true, false}));
  push(SDL_QUIT);
  EXPECT_FALSE(host->PumpEvents()) << "closing the window ends the run";
}

TEST_F(HostTest, APhoneEndingTheAppSavesWhatIsPending) {
  int saves = 0;
  host->onBackground = [&] { ++saves; };
  SDL_Event e{};
  e.type = SDL_APP_TERMINATING;
  SDL_PushEvent(&e);
  EXPECT_TRUE(host->PumpEvents());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(host->inBackground());
  // Already in the background (the usual way on a phone): saved again all the same.
  SDL_PushEvent(&e);
  EXPECT_TRUE(host->PumpEvents());
  EXPECT_EQ(saves, 2);
}

TEST_F(HostTest, EscapeAndMouseBecomeTheFramesInput) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 540;
  m.button.y = 960;
  SDL_PushEvent(&m);
  host->PumpEvents();
  Input& in = host->runtime().input();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  // The offscreen output is the canvas itself, so the point maps one to one.
  EXPECT_NEAR(in.pointerEvents()[0].position.x, 540, 0.5);
  EXPECT_NEAR(in.pointerEvents()[0].position.y, 960, 0.5);
  host->runtime().Frame(1 / 60.f);
  EXPECT_FALSE(in.GetKeyUp(KeyCode::Escape)) << "a key-up is seen in one frame only";
}

TEST_F(HostTest, ScreenshotOfTheLastFrame) {
  host->runtime().Frame(1 / 60.f);
  const auto path = std::filesystem::temp_directory_path() / ("slant-host-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(host->SaveScreenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
}

TEST(LocaleLanguage, CodesMapToTheSystemLanguages) {
  EXPECT_EQ(LanguageFromLocale("ko", "KR"), SystemLanguage::Korean);
  EXPECT_EQ(LanguageFromLocale("zh", "TW"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LanguageFromLocale("zh", "CN"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LanguageFromLocale("zh", ""), SystemLanguage::Chinese);
  EXPECT_EQ(LanguageFromLocale("nb", "NO"), SystemLanguage::Norwegian);
  EXPECT_EQ(LanguageFromLocale("xx", ""), SystemLanguage::Unknown);
}

// SIGTERM and SIGINT end the loop the way closing the window does: the pump reports the
// game closed and the caller's normal end (with its save) follows.
TEST_F(HostTest, AQuitSignalClosesTheGameLikeTheWindowClosing) {
  InstallQuitSignalHandlers();
  for (const int sig : {SIGTERM, SIGINT}) {
    ClearQuitSignal();
    EXPECT_TRUE(host->PumpEvents());
    ASSERT_EQ(::raise(sig), 0);
    EXPECT_TRUE(QuitSignalled());
    EXPECT_FALSE(host->PumpEvents()) << sig;
  }
  ClearQuitSignal();
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace slant
