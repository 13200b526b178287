/*
 * Holds the player on the consent screen until consent is stored. Start asks for the main menu at
 * once if it finds earlier consent; otherwise Update waits until both marks are shown, then stores
 * the consent and loads the menu.
 */
#include "app/privateScr.h"

#include "app/AppFrame.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"

namespace slant::app {

void privateScr::Start() {
  // A load requested by the check takes effect after this step, so the set-up always runs.
  Koreanpeople();
  ScreenOptimization();
}

void privateScr::Update() { NextScene(); }

void privateScr::Koreanpeople() {
  // An absent key reads 0, and any other value counts as consent.
  if (prefs().GetInt(kAgreeSceneCheck) != 0) {
    Debug::Log("동의를 했습니다.");
    LoadScene(kMainScene);
    return;
  }
  // The language affects only this log line.
  if (platform().systemLanguage() == SystemLanguage::Korean) Debug::Log("동의하지 않았습니다");
}

void privateScr::NextScene() {
  if (!agree2->activeSelf()) return;
  if (!agree1->activeSelf()) return;
  Debug::Log("동의완료 다음 씬 넘어가기");
  prefs().SetInt(kAgreeSceneCheck, 1);
  // Saved before the menu is requested, so the next start finds the consent.
  prefs().Save();
  Debug::Log("동의가 저장되었습니다");
  LoadScene(kMainScene);
}

void privateScr::agreeBtn1() { agree1->SetActive(!agree1->activeSelf()); }
void privateScr::agreeBtn2() { agree2->SetActive(!agree2->activeSelf()); }
void privateScr::ScreenOptimization() { app::ScreenOptimization(platform()); }

}  // namespace slant::app
