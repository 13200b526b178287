/*
 * Passes a touch on to the active turn control.
 */
#include "stage/TurnPad.h"

#include "engine/ui/Button.h"

namespace slant::stage {

void TurnPad::OnPointerDown(const PointerEvent&) {
  for (Ref<Object>* control : {&RightButton, &LeftButton}) {
    Object& o = **control;
    if (!o.activeInHierarchy()) continue;
    if (auto* button = o.GetComponent<Button>(); button && button->enabled) button->Click();
    // The click can activate LeftButton, so going on could undo the turn.
    return;
  }
}

}  // namespace slant::stage
