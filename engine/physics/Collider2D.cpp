#include "engine/physics/Collider2D.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace slant {

// The world drops the shape through its Ref once this component is gone.
Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Object* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

}  // namespace slant
