/*
 * Opens the pause panel when the app is paused mid-run, checking that both instances are set
 * before reading anything through them.
 */
#include "stage/PauseOnBackground.h"

#include "engine/core/Object.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage {

void PauseOnBackground::OnApplicationPause(bool paused) {
  if (!paused || !GameManager::instace || !PlayerCtrl::instance) return;
  GameManager& manager = *GameManager::instace;
  if (PlayerCtrl::instance->isGameover || manager.StopObj->activeSelf()) return;
  manager.StopPannel();
}

}  // namespace slant::stage
