#pragma once
// Button: a control whose click runs a handler of some component, bound by name, so a
// test, a script or a bot can press "the button bound to GameStart".
//
// A click comes from the UI system (pointer down on the button, then up while still over
// it) or from PressButton / Click. The handler runs inside the runtime's guard: an
// exception ends the handler, is logged with the target component and the handler name,
// and the frame goes on. The button keeps only a weak Ref to the target, so a destroyed
// target makes a click a no-op.
//
// Look: an Image on the button's object is drawn dimmed while the button is not
// interactable and darker while it is held down under the pointer.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace slant {

class Button : public Component {
  SLANT_COMPONENT(Button)
  SLANT_KIND(Button, ComponentKind::UIButton)
 public:
  // A button that is not interactable ignores presses and clicks.
  bool interactable = true;
  // While held: the Image's red, green and blue are multiplied by this (0 to 1).
  float pressedShade = 0.75f;
  // While not interactable: the Image's alpha is multiplied by this (0 to 1).
  float disabledAlpha = 0.5f;

  // Binds the click to `method` of `component`, under the name `handlerName` (the
  // method's own name, by convention). Replaces an earlier binding.
  template <typename T>
  void Bind(T& component, std::string handlerName, void (T::*method)()) {
    binding_ = std::make_shared<const Binding>(Binding{Ref<Component>(static_cast<Component&>(component)),
                                                       std::move(handlerName),
                                                       [method](Component& c) { (static_cast<T&>(c).*method)(); }});
  }
  // The bound handler's name ("" when nothing is bound).
  const std::string& handlerName() const;
  // The bound component, or nullptr when none is bound or it was destroyed.
  Component* target() const { return binding_ ? binding_->target.get() : nullptr; }

  // Runs the bound handler (guarded). Does nothing and returns false when the button is
  // not interactable, nothing is bound, or the target is gone; true when the handler ran
  // (even if it then failed).
  bool Click();

  // True while a press that began on this button is held over it.
  bool pressed() const { return pressed_; }
  // The colour an Image on this button is drawn with, given the image's own colour.
  Color Tint(Color base) const;

 private:
  friend class UISystem;
  struct Binding {
    Ref<Component> target;
    std::string name;
    std::function<void(Component&)> invoke;
  };
  // Shared so that a handler may bind its own button anew while it runs.
  std::shared_ptr<const Binding> binding_;
  bool pressed_ = false;
};

}  // namespace slant
