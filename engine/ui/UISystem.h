#pragma once
// UISystem: routes the frame's pointer events to the canvas and draws the canvas.
//
// Order: canvas elements (objects active in the hierarchy with a RectTransform) are
// drawn in hierarchy order: roots in creation order, depth first, children over their
// parents. Hit testing runs in the reverse order, so the topmost element wins.
//
// Pointer input, during the runtime's input step, for each PointerEvent of the frame
// (canvas positions):
//   Down: the topmost element under the pointer that takes pointer input (an enabled
//     Button, an Image or Text with raycastTarget, or a PointerHandler component) is
//     hit; the press goes to the nearest object at or above it with a Button or a
//     PointerHandler (so a label or icon on a button passes the press on, and a bare
//     panel over a button swallows it). PointerHandlers get OnPointerDown.
//   Drag, Up: go to the object that got the Down, wherever the pointer is, as long as
//     it is still active in the hierarchy (a press whose object was hidden or destroyed
//     ends silently). On Up, after OnPointerUp, its Button clicks when the pointer is
//     still over it (a press there would land on it again) and it is interactable.
//   Disabled components take no part. One pointer: a Down while a press is held
//     replaces that press.
//   A press begins and ends in one scene: a press held when a scene loads, and a Down
//     in the first frame after a load (it was made while the old scene was on screen,
//     during the frame that loaded the new one), reach nothing, their drags and release
//     included; the next press after the pointer lifts is routed again.
// Every call into a component is guarded by the runtime.
//
// Drawing: the host adds the UI system's overlay pass (Overlay) to its RenderSystem; it
// draws Images and Texts onto the output through the canvas mapping. Without one the UI
// system only handles input. Steady frames do not allocate.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerHandler.h"

namespace slant {

class Button;
struct CanvasMapping;
class RectTransform;
class Renderer;

class UISystem : public RuntimeSystem {
 public:
  // Room for the canvas elements of a busy screen, so drawing does not grow it in play.
  UISystem() {
    elements_.reserve(1024);
    canvasRoots_.reserve(64);
  }
  void OnInput(Runtime& runtime) override;

  // The object that holds the current press (nullptr when the pointer is up, the press
  // was swallowed, or the object is gone).
  Object* pressedObject() const { return pressed_.get(); }

  // Draws the canvas onto `renderer` (the overlay pass calls this).
  void Draw(Runtime& runtime, Renderer& renderer);
  // The texts under `root`, shown or hidden (a panel that opens at a press), are fitted
  // and rasterised ahead as they would be drawn, one more every two frames (fitted in
  // one, rasterised in the next) once kPrepareAheadWait frames have been drawn after the
  // call; those done are asked for again every frame so that they stay ready, while
  // `root` lives. The faces they take are found and opened on a thread of the renderer's
  // (Renderer::WantTextFonts) from the second frame, and the first text that wants one
  // waits for them.
  // So the frame that shows them has nothing new to lay out, and a scene's first frames
  // (a start-up's) pay nothing for them.
  void PrepareAhead(Object& root);
  // The texts under `root`, shown or hidden (a card that shows in play), are fitted, the
  // storage of their images reserved (Renderer::ReserveText) and rasterised into it in the
  // next frame drawn, a scene's first when called as the scene is built: the frame that
  // shows them makes nothing, even for a text that changes before it shows (a card's score,
  // which takes the storage of the one it replaces).
  void ReserveAhead(Object& root);
  static constexpr int kPrepareAheadWait = 3;
  // The overlay pass that draws the canvas of `runtime`, for the host to add to its
  // RenderSystem (the UI system, the render system and the runtime live exactly as long
  // as each other, so the pass never outlives them).
  std::function<void(Renderer&)> Overlay(Runtime& runtime);

 private:
  void HandleDown(Runtime& runtime, const PointerEvent& e);
  void HandleDrag(Runtime& runtime, const PointerEvent& e);
  void HandleUp(Runtime& runtime, const PointerEvent& e);
  static void SetHeldLook(Object* o, bool held);
  // One step of the preparation ahead (PrepareAhead).
  void PrepareStep(Renderer& renderer, const CanvasMapping& map);
  // ReserveAhead's work.
  void ReserveStep(Renderer& renderer, const CanvasMapping& map);

  Ref<Object> pressed_{"pressed"};
  // Scratch for drawing, reused every frame: the canvas elements in draw order.
  struct Element {
    Object* object;
    const RectTransform* rect;
  };
  std::vector<Element> elements_;
  std::vector<Object*> canvasRoots_;  // the roots whose trees hold canvas elements
  std::uint64_t loadsSeen_ = 0;       // the runtime's scene loads when input was last read
  bool held_ = false;                 // the pointer is down
  bool ignoring_ = false;             // the held press began before the scene on screen
  // Preparation ahead: the roots, frames still to wait, and the number of the next text
  // to prepare.
  std::vector<Ref<Object>> ahead_;
  std::vector<Ref<Object>> reserveAhead_;  // ReserveAhead's roots, until the next frame drawn
  int aheadWait_ = 0;
  std::size_t aheadNext_ = 0;
  bool aheadFitted_ = false;  // the next text is fitted, to be rasterised
};

// The topmost canvas element under `canvasPoint` that takes pointer input, or nullptr.
Object* PointerTargetAt(const Runtime& runtime, Vec2 canvasPoint);
// The object a press at `canvasPoint` goes to (the hit element or its nearest ancestor
// with a Button or PointerHandler), or nullptr when nothing would take it.
Object* PointerReceiverAt(const Runtime& runtime, Vec2 canvasPoint);
// Calls `call(handler)` for every enabled PointerHandler on `o`, guarded as operation
// `op`: how the UI hands an object its pointer events. An index loop: a handler may add components to its object.
template <typename Call>
void ForPointerHandlers(Runtime& runtime, Object& o, const char* op, Call call) {
  const auto& comps = o.components();
  const std::size_t n = comps.size();
  for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
    Component& c = *comps[i];
    if (!c.enabled) continue;
    // The mark picks the handlers; the cast, only for those, finds the mixin within the
    // component (pointer events only, never every frame).
    if (!c.Is(ComponentKind::PointerHandler)) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(&c)) runtime.Guarded(c, op, [&] { call(*h); });
  }
}

// Clicks the first button in draw order that is active in the hierarchy, enabled,
// interactable and bound to `handlerName`. False when there is none.
bool PressButton(Runtime& runtime, std::string_view handlerName);
// The first button in draw order that is active in the hierarchy, enabled and bound to
// `handlerName`, interactable or not; nullptr when there is none.
Button* FindButton(const Runtime& runtime, std::string_view handlerName);

struct ButtonInfo {
  Button* button = nullptr;  // valid until objects are destroyed
  Rect rect;                 // canvas pixels; empty when the button has no RectTransform
  // True when a tap at the centre of `rect` would reach this button (it has a box and no
  // element covers its centre). The button may still be non-interactable.
  bool tappable = false;
};
// Every button active in the hierarchy and enabled, in draw order. `out` is cleared first
// and reused, so a caller polling each frame does not allocate.
void ListButtons(const Runtime& runtime, std::vector<ButtonInfo>& out);
std::vector<ButtonInfo> ListButtons(const Runtime& runtime);

}  // namespace slant
