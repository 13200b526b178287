/*
 * Runs the play scene's panels by switching objects on and off, with Time::timeScale at 0 to
 * freeze play and 1 to let it run. Start resets the scale and reads the sound setting, then Update
 * polls the back key, which closes one panel or toggles pause. EndGame and StopPannel go through
 * PlayerCtrl::instance, so a runner must exist when they are called. Scores are stored with the
 * fraction cut off, while the labels show them rounded.
 */
#include "stage/GameManager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/AppFrame.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/PrefStore.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage {

namespace {

// Fixed-point with no decimals ("F0"): the nearest whole number.
void SetWhole(Text& label, float value) {
  // The largest finite float prints as 39 digits, so it fits with a sign and the terminator.
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
  label.text.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The score as a stored whole number: the fraction cut off (toward zero), held inside
// the store's 32-bit range so an absurd score cannot overflow.
std::int32_t CutToWhole(float seconds) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(seconds)) return 0;
  const double cut = std::trunc(static_cast<double>(seconds));
  // Both limits are tested in double, which holds them exactly, before the cast that would be
  // undefined out of range.
  if (cut >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (cut <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(cut);
}

}  // namespace

void GameManager::Awake() { instace = this; }

void GameManager::Start() {
  gameoverPannel->SetActive(false);
  // EndGame and the pause handlers leave the scale at 0, and the handlers that load a scene do not
  // restore it.
  Time::timeScale = 1.0f;
  ScreenOptimization();
  SoundCheck = prefs().GetInt(app::kSoundCheck, SoundCheck);
  // A stored value other than 0 or 1 leaves both sound objects as the scene set them.
  if (SoundCheck == 0) {
    LogSound(0);
    SoundOnObj->SetActive(true);
    SoundOffObj->SetActive(false);
  }
  if (SoundCheck == 1) {
    LogSound(1);
    SoundOnObj->SetActive(false);
    SoundOffObj->SetActive(true);
  }
  // Makes the previous game's result durable before this one's first frame.
  prefs().Save();
}

void GameManager::Update() { StageBackBtn(); }

void GameManager::StageBackBtn() {
  if (!app::BackKeyReleased(runtime())) return;
  // These three panels are tested before the pause panel, so with help open over pause, one
  // release hides help and the game stays frozen; the next release hides pause and restarts time.
  if (MainRestartObj->activeSelf()) {
    MainRestartObj->SetActive(false);
  } else if (MainMenuObj->activeSelf()) {
    MainMenuObj->SetActive(false);
  } else if (HelpObj->activeSelf()) {
    HelpObj->SetActive(false);
  } else if (!StopObj->activeSelf()) {
    StopObj->SetActive(true);
    Time::timeScale = 0.0f;
  } else {
    StopObj->SetActive(false);
    Time::timeScale = 1.0f;
  }
}

void GameManager::EndGame() {
  gameoverPannel->SetActive(true);
  Time::timeScale = 0.0f;
  GameOverSocre = PlayerCtrl::instance->score;
  SetWhole(*GameOverScoreText, GameOverSocre);
  prefs().SetInt(app::kScore, CutToWhole(PlayerCtrl::instance->score));
  GameOverBestScore = static_cast<float>(prefs().GetInt(app::kBestScore));
  // With a stored best of 12, a score of 15.7 shows 16 on both labels and stores 15; a tie stores
  // nothing.
  if (GameOverSocre > GameOverBestScore) {
    GameOverBestScore = GameOverSocre;
    bestscore = CutToWhole(GameOverSocre);
    prefs().SetInt(app::kBestScore, bestscore);
  }
  SetWhole(*GameOverBestScoreText, GameOverBestScore);
}

void GameManager::StopPannel() {
  StopObj->SetActive(true);
  Time::timeScale = 0.0f;
  // With both flags cleared the runner has no direction, so it stands after the pause until a turn
  // control is used.
  PlayerCtrl::instance->LeftBool = false;
  PlayerCtrl::instance->RightBool = false;
}

void GameManager::SopPannelExit() {
  StopObj->SetActive(false);
  // Not 1: the runner's next tick finds the panel hidden and lets time run again.
  Time::timeScale = 0.0f;
}

void GameManager::MainRestartBtn() { MainRestartObj->SetActive(true); }
void GameManager::MainRestartBtnExit() { MainRestartObj->SetActive(false); }
void GameManager::GameReStart() { LoadScene(app::kGameScene); }
void GameManager::ReStartButton() { LoadScene(runtime().activeSceneIndex()); }
void GameManager::MainMenuBtn() { MainMenuObj->SetActive(true); }
void GameManager::MainMenuBtnExit() { MainMenuObj->SetActive(false); }
void GameManager::MainScnen() { LoadScene(app::kMainScene); }
void GameManager::HelpButton() { HelpObj->SetActive(true); }
void GameManager::HelpButtonExit() { HelpObj->SetActive(false); }

void GameManager::RightHelpBtn() {
  // The visible page is the only record of where the reader is. Pages go 1, 2, 3 and back to 1,
  // and with none shown the press does nothing.
  if (HelpImg1->activeSelf())
    ShowHelpPage(2);
  else if (HelpImg2->activeSelf())
    ShowHelpPage(3);
  else if (HelpImg3->activeSelf())
    ShowHelpPage(1);
}

void GameManager::LeftHelpBtn() {
  if (HelpImg1->activeSelf())
    ShowHelpPage(3);
  else if (HelpImg2->activeSelf())
    ShowHelpPage(1);
  else if (HelpImg3->activeSelf())
    ShowHelpPage(2);
}

void GameManager::ShowHelpPage(int page) {
  HelpImg1->SetActive(page == 1);
  HelpImg2->SetActive(page == 2);
  HelpImg3->SetActive(page == 3);
}

void GameManager::SoundOnButton() {
  SoundOnObj->SetActive(false);
  SoundOffObj->SetActive(true);
  SoundCheck = 1;
  LogSound(1);
  prefs().SetInt(app::kSoundCheck, 1);
  // Saved at once, unlike the scores in EndGame, which wait for a later Save such as the one in
  // Start.
  prefs().Save();
}

void GameManager::SoundOffButton() {
  SoundOnObj->SetActive(true);
  SoundOffObj->SetActive(false);
  SoundCheck = 0;
  LogSound(0);
  prefs().SetInt(app::kSoundCheck, 0);
  prefs().Save();
}

void GameManager::CardButtonClick() { Debug::Log("버튼 클릭"); }

void GameManager::EnemyRandomAdd() {}

void GameManager::ScreenOptimization() { app::ScreenOptimization(platform()); }

void GameManager::LogSound(std::int32_t value) const { Debug::Log("Sound : " + std::to_string(value)); }

}  // namespace slant::stage
