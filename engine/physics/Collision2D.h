#pragma once
// Collision2D: what OnCollisionEnter2D receives. The pointers are valid during the call only.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace slant {

struct Collision2D {
  // The other object's collider.
  Collider2D* collider = nullptr;
  // This object's collider.
  Collider2D* otherCollider = nullptr;
  // The other collider's object.
  Object& gameObject() const { return collider->gameObject(); }
  // Velocity of the other side minus this side's, in units per second, as they met
  // (a body moved through its transform counts the move as velocity).
  Vec2 relativeVelocity{};
};

}  // namespace slant
