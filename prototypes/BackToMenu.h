#pragma once
// The joystick room's way out: on Android the back key leaves the room for the main menu
// (the room has no panel to close first).
#include "engine/core/Component.h"

namespace slant::prototypes {

class BackToMenu : public Component {
  SLANT_COMPONENT(BackToMenu)
 public:
  void Update() override;
};

}  // namespace slant::prototypes
