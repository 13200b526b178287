#pragma once
// PointerArea: a touch area whose pointer down, drag and release run handlers of other
// components, bound by name (a joystick's touch area bound to PointDown, Drag, Drop).
// It takes pointer input on its RectTransform's box like any PointerHandler; each
// handler runs inside the runtime's guard, logged under the target component and the
// handler's name when it throws. A handler may take the event or nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace slant {

class PointerArea : public Component, public PointerHandler {
  SLANT_COMPONENT(PointerArea)
 public:
  enum class Phase { Down, Drag, Up };

  template <typename T>
  void Bind(Phase phase, T& component, std::string handlerName, void (T::*method)()) {
    Set(phase, static_cast<Component&>(component), std::move(handlerName),
        [method](Component& c, const PointerEvent&) { (static_cast<T&>(c).*method)(); });
  }
  template <typename T>
  void Bind(Phase phase, T& component, std::string handlerName, void (T::*method)(const PointerEvent&)) {
    Set(phase, static_cast<Component&>(component), std::move(handlerName),
        [method](Component& c, const PointerEvent& e) { (static_cast<T&>(c).*method)(e); });
  }
  // The handler bound to `phase` ("" when none).
  const std::string& handlerName(Phase phase) const;

  void OnPointerDown(const PointerEvent& e) override { Run(Phase::Down, e); }
  void OnDrag(const PointerEvent& e) override { Run(Phase::Drag, e); }
  void OnPointerUp(const PointerEvent& e) override { Run(Phase::Up, e); }

 private:
  using Invoke = std::function<void(Component&, const PointerEvent&)>;
  struct Binding {
    Ref<Component> target;
    std::string name;
    Invoke invoke;
  };
  void Set(Phase phase, Component& target, std::string name, Invoke invoke);
  void Run(Phase phase, const PointerEvent& e);

  // Shared so that a handler may bind its own area anew while it runs.
  std::shared_ptr<const Binding> bindings_[3];
};

}  // namespace slant
