#pragma once
// The colour-match screen's touch area: a press anywhere on it makes the ball jump; the
// first press also starts play (the ball leaves its start zone for good).
#include "colourball/Player.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace slant::colourball {

class JumpTapArea : public Component, public PointerHandler {
  SLANT_COMPONENT(JumpTapArea)
 public:
  Ref<Player> player{"player"};

  void OnPointerDown(const PointerEvent& e) override;

  bool playStarted() const { return playStarted_; }

 private:
  bool playStarted_ = false;
};

}  // namespace slant::colourball
