/*
 * Runs the bound handler on a click and works out the tint for the button's image. Both check the
 * interactable flag first, so a disabled button runs nothing and is dimmed even if held.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace slant {

const std::string& Button::handlerName() const {
  static const std::string none;
  return binding_ ? binding_->name : none;
}

bool Button::Click() {
  if (!interactable || !binding_) return false;
  Component* target = binding_->target.get();
  if (!target) return false;
  // Held for the call: the handler may bind this button anew.
  const std::shared_ptr<const Binding> running = binding_;
  runtime().Guarded(*target, running->name.c_str(), [&] { running->invoke(*target); });
  return true;
}

Color Button::Tint(Color base) const {
  auto scale = [](std::uint8_t v, float k) {
    // Adding 0.5 before the cast rounds to nearest: 255 at 0.75 gives 191.75, stored as 191. The
    // clamp keeps factors outside 0 to 1 within a byte.
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * k + 0.5f, 0.0f, 255.0f));
  };
  if (!interactable) return {base.r, base.g, base.b, scale(base.a, disabledAlpha)};
  if (pressed_) return {scale(base.r, pressedShade), scale(base.g, pressedShade), scale(base.b, pressedShade), base.a};
  return base;
}

}  // namespace slant
