#pragma once
// A touch area over the play field that turns the runner the moment a finger touches it:
// the pointer's down clicks whichever of the two turn controls is on show, as a press on
// that control would (the control's own handler runs, OnMouseButtonLeft or
// OnMouseButtonRight), so a tap anywhere on the field acts at once and fast taps in one
// place are never lost. The controls stay on screen as the hint.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace slant::stage {

class TurnPad : public Component, public PointerHandler {
  SLANT_COMPONENT(TurnPad)
 public:
  // The two turn controls (objects with a Button); at most one is on show at a time.
  Ref<Object> LeftButton{"LeftButton"};
  Ref<Object> RightButton{"RightButton"};

  void OnPointerDown(const PointerEvent& e) override;
};

}  // namespace slant::stage
