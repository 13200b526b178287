#pragma once
// Placed in every scene: keeps the master mute on while the stored sound switch
// ("SoundCheck") is 0, so switching sound off in the menu or the play scene really
// silences the game. The menu and stage components only store the switch; this one is
// what turns it into silence.
#include "engine/core/Component.h"

namespace slant::app {

class SoundSwitchMute : public Component {
  SLANT_COMPONENT(SoundSwitchMute)
 public:
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace slant::app
