#pragma once
// What the player did during the current frame. The host (or a test) queues events
// before the frame runs; they are cleared when the frame ends, so a key-up is seen in
// exactly one frame.
#include <vector>

#include "engine/core/Math.h"

namespace slant {

enum class KeyCode { Escape, Left, Right, Space, Return };

struct PointerEvent {
  enum class Kind { Down, Drag, Up };
  Kind kind = Kind::Down;
  Vec2 position;  // canvas pixels: 1080 x 1920 reference, origin top-left, y down
};

class Input {
 public:
  bool GetKeyDown(KeyCode k) const { return Has(keysDown_, k); }
  bool GetKeyUp(KeyCode k) const { return Has(keysUp_, k); }
  bool GetKey(KeyCode k) const { return Has(keysHeld_, k); }

  // Pointer state: the last known position and whether it is pressed.
  Vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerHeld() const { return pointerHeld_; }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // Feeding, by the host or a test, before the frame.
  void QueueKeyDown(KeyCode k);
  void QueueKeyUp(KeyCode k);
  void QueuePointer(PointerEvent e);

  // Called by the runtime when a frame ends.
  void EndFrame();

 private:
  static bool Has(const std::vector<KeyCode>& v, KeyCode k) {
    for (KeyCode x : v)
      if (x == k) return true;
    return false;
  }
  std::vector<KeyCode> keysDown_, keysUp_, keysHeld_;
  std::vector<PointerEvent> pointerEvents_;
  Vec2 pointerPosition_{};
  bool pointerHeld_ = false;
};

}  // namespace slant
