/*
 * Keeps one binding per pointer phase, in a slot indexed by the phase's enum value, and runs it
 * when that phase's event arrives. A phase with no binding, or whose target is gone, is skipped
 * silently.
 */
#include "engine/ui/PointerArea.h"

#include "engine/core/Runtime.h"

namespace slant {

const std::string& PointerArea::handlerName(Phase phase) const {
  static const std::string none;
  const auto& b = bindings_[static_cast<int>(phase)];
  return b ? b->name : none;
}

void PointerArea::Set(Phase phase, Component& target, std::string name, Invoke invoke) {
  // Puts a new Binding in the slot instead of editing the old one, so a Run in progress keeps the
  // copy it holds.
  bindings_[static_cast<int>(phase)] =
      std::make_shared<const Binding>(Binding{Ref<Component>(target), std::move(name), std::move(invoke)});
}

void PointerArea::Run(Phase phase, const PointerEvent& e) {
  // Held for the call: the handler may bind this area anew.
  const std::shared_ptr<const Binding> b = bindings_[static_cast<int>(phase)];
  if (!b) return;
  Component* target = b->target.get();
  if (!target) return;
  runtime().Guarded(*target, b->name.c_str(), [&] { b->invoke(*target, e); });
}

}  // namespace slant
