#pragma once
// Pauses a run when the app goes to the background: a player who takes a call comes back
// to the pause panel, not to a finished game. It opens the panel as the pause button does
// (the stage manager's StopPannel), only while a run is going on: not when the game is
// already paused or over. Coming back to the foreground changes nothing; the game stays
// paused until the player resumes.
#include "engine/core/Component.h"

namespace slant::stage {

class PauseOnBackground : public Component {
  SLANT_COMPONENT(PauseOnBackground)
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace slant::stage
