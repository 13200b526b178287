/*
 * Forwards a component's shortcuts to the runtime of the object it is attached to.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace slant {

// Dereferences object_, which is null until Object::Attach sets it, so none of these shortcuts may
// be called from a component's constructor.
Runtime& Component::runtime() const { return object_->runtime(); }
Input& Component::input() const { return runtime().input(); }
Platform& Component::platform() const { return runtime().platform(); }
PrefStore& Component::prefs() const { return runtime().prefs(); }
void Component::LoadScene(std::string_view name) const { runtime().LoadScene(name); }
void Component::LoadScene(int index) const { runtime().LoadScene(index); }
void Component::Destroy(Object& target) const { runtime().Destroy(target); }
void Component::Destroy(Object& target, float delaySeconds) const { runtime().Destroy(target, delaySeconds); }
Object* Component::Instantiate(const Template& t, Vec3 worldPosition) const {
  return runtime().Instantiate(t, worldPosition);
}

}  // namespace slant
