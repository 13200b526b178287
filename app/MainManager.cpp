/*
 * Runs the main menu from values kept in the preference store. Start copies the stored scores into
 * the labels and the stored sound switch into SoundCheck, then shows the matching sound object.
 * The button handlers change the field, the store and the two objects together, so the menu and
 * the next start agree.
 */
#include "app/MainManager.h"

#include <string>

#include "app/AppFrame.h"
#include "app/Settings.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"

namespace slant::app {

void MainManager::Awake() { ScreenOptimization(); }

void MainManager::Start() {
  const std::int32_t best = prefs().GetInt(kBestScore);
  const std::int32_t last = prefs().GetInt(kScore);
  bestScoreText->text = std::to_string(best);
  ScoreText->text = std::to_string(last);

  // The field is passed as the default, so the scene's value stays when nothing is stored. A value
  // other than 0 or 1 matches neither block below and leaves both objects as they were.
  SoundCheck = prefs().GetInt(kSoundCheck, SoundCheck);
  if (SoundCheck == 0) {
    Debug::Log("Sound : " + std::to_string(SoundCheck));
    SoundOnObj->SetActive(true);
    SoundOffObj->SetActive(false);
  }
  if (SoundCheck == 1) {
    Debug::Log("Sound : " + std::to_string(SoundCheck));
    SoundOnObj->SetActive(false);
    SoundOffObj->SetActive(true);
  }
  // Makes the last game's result durable, whether or not anything was written here.
  prefs().Save();
}

void MainManager::Update() {
  if (!BackKeyReleased(runtime())) return;
  // Flips the current state: one release opens the panel, the next closes it.
  EscapeExitPannel->SetActive(!EscapeExitPannel->activeSelf());
}

void MainManager::GameStart() { LoadScene(kGameScene); }

// The app:: prefix is needed: inside the class the bare name finds this member, which takes no
// argument.
void MainManager::ScreenOptimization() { app::ScreenOptimization(platform()); }

void MainManager::FacebookWebSite() { platform().OpenURL(Settings::Current().socialMediaUrl); }

void MainManager::SoundOnButton() {
  SoundCheck = 1;
  // SoundSwitchMute reads this stored value, not the field, so this write is what lifts the mute.
  prefs().SetInt(kSoundCheck, 1);
  prefs().Save();
  SoundOnObj->SetActive(false);
  SoundOffObj->SetActive(true);
  Debug::Log("Sound : " + std::to_string(SoundCheck));
}

void MainManager::SoundOffButton() {
  SoundCheck = 0;
  prefs().SetInt(kSoundCheck, 0);
  prefs().Save();
  SoundOnObj->SetActive(true);
  SoundOffObj->SetActive(false);
  Debug::Log("Sound : " + std::to_string(SoundCheck));
}

void MainManager::Privacybutton() {
  Debug::Log("개인정보취급방침");
  platform().OpenURL(Settings::Current().privacyPolicyUrl);
}

void MainManager::Servicebutton() {
  Debug::Log("약관");
  platform().OpenURL(Settings::Current().termsOfServiceUrl);
}

void MainManager::HelpButton() { InpomationPannel->SetActive(true); }
void MainManager::HelpExitButton() { InpomationPannel->SetActive(false); }
void MainManager::ExitButton() { EscapeExitPannel->SetActive(true); }
void MainManager::EscapebuttonYes() { platform().Quit(); }
void MainManager::EscapebuttonNo() { EscapeExitPannel->SetActive(false); }

std::string DescribeMenu(Runtime& runtime) {
  const MainManager* menu = runtime.FindObjectOfType<MainManager>();
  if (!menu) return "";
  // An unassigned label gives "(no label)" instead of being dereferenced.
  const auto shown = [](const Ref<Text>& label) { return label ? label->text : std::string("(no label)"); };
  const char* sound = menu->SoundCheck == 1 ? "on" : menu->SoundCheck == 0 ? "off" : "unset";
  return "last score " + shown(menu->ScoreText) + ", best " + shown(menu->bestScoreText) + ", sound " + sound;
}

}  // namespace slant::app
