/*
 * Sorts queued events into lists that last one frame, while held keys and pointer state persist
 * across EndFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace slant {

void Input::QueueKeyDown(KeyCode k) {
  keysDown_.push_back(k);
  // A repeated key-down adds no second held entry.
  if (!Has(keysHeld_, k)) keysHeld_.push_back(k);
}

void Input::QueueKeyUp(KeyCode k) {
  keysUp_.push_back(k);
  keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), k), keysHeld_.end());
}

void Input::QueuePointer(PointerEvent e) {
  pointerEvents_.push_back(e);
  pointerPosition_ = e.position;
  pointerHeld_ = e.kind != PointerEvent::Kind::Up;
}

void Input::EndFrame() {
  keysDown_.clear();
  keysUp_.clear();
  pointerEvents_.clear();
}

}  // namespace slant
