#pragma once
// PointerHandler: a mixin for components that want the raw pointer (a virtual joystick,
// a drag area). A component that derives from both Component and PointerHandler, on an
// object with a RectTransform, takes pointer input on its box:
//
//   class Stick : public Component, public PointerHandler { ... };
//
// The press goes to the topmost element under the pointer and from there to the nearest
// object at or above it that has a Button or a PointerHandler; that object then gets the
// drags and the release of the same press, wherever the pointer goes. Positions are in
// canvas pixels (1080 x 1920, origin top-left, y down). The UI system calls these inside
// the runtime's guard, so an exception is logged with the component and the operation.
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

namespace slant {

// Where the event happened, as a screen position (pixels from the bottom-left corner).
constexpr Vec3 ScreenPosition(const PointerEvent& e) { return CanvasToScreen(e.position); }

class PointerHandler {
 public:
  // Marks the component class that takes this in (AddComponent reads it).
  static constexpr ComponentKind kMixinKind = ComponentKind::PointerHandler;
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
  virtual void OnDrag(const PointerEvent& e) { (void)e; }
  virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
};

}  // namespace slant
