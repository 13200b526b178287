#pragma once
// Collider2D: the shape an object touches others with. Sizes and the offset are in the
// object's local units, scaled by its world scale (lossyScale). A collider moves with the
// Rigidbody2D on its object, or on the nearest parent that has one; with neither it is
// static. A trigger reports OnTriggerEnter2D and never pushes; a solid collider reports
// OnCollisionEnter2D and is pushed apart by dynamic bodies.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant {

class Rigidbody2D;
struct PhysicsShape;  // the world's record of the live shape (engine/physics internals)

// What a collider on its body's own object builds its shape from: its fields and the
// object's world scale. While they stay the same the shape's parameters are neither
// recomputed nor validated again (engine/physics internals).
struct ShapeInputs {
  bool isTrigger = false;
  bool oneWay = false;
  Vec2 offset{};
  float friction = 0.0f;
  float bounciness = 0.0f;
  Vec2 size{};  // a box's size; a circle's radius in x
  Vec3 scale{};
  bool operator==(const ShapeInputs&) const = default;
};

class Collider2D : public Component {
  SLANT_COMPONENT(Collider2D)
  SLANT_KIND(Collider2D, ComponentKind::PhysicsShape)

 public:
  // The fields the frame's look at a still collider reads come first, with its snapshot
  // and the subclass's size after them, so that all of it fills the collider's two cache
  // lines (a collider starts on one).
  SLANT_LINE_BLOCK_STORAGE
  bool isTrigger = false;
  // One-way (solid colliders only): solid for what comes down onto it from above along the
  // collider's own up axis; a body rising from below, or not yet clear of its top surface,
  // passes through and reports nothing.
  bool oneWay = false;

 private:
  bool badShapeLogged_ : 1 = false;
  // A static collider's snapshot: the world transform and inputs its shape and static body
  // were last built from, while `staticKnown_`.
  bool staticKnown_ : 1 = false;
  bool parked_ : 1 = false;  // its static body is parked out of Box2D's world, far from what moves

 public:
  // Centre of the shape relative to the object, in local units.
  Vec2 offset{};
  // Friction coefficient, usually in [0, 1], and bounciness in [0, 1].
  float friction = 0.4f;
  float bounciness = 0.0f;

  ~Collider2D() override;

  // The body this collider moves with: the Rigidbody2D on its object or the nearest parent
  // with one; nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // True while the shape takes part in the world.
  bool simulated() const { return shape_ != nullptr; }

 private:
  friend struct PhysicsWorld;
  float staticRotation_ = 0.0f;
  // While `staticKnown_`: how far the shape reaches from the object's position, in world
  // units (every point of it lies within that distance along x and along y).
  float staticReach_ = 0.0f;
  Vec3 staticPosition_{};
  PhysicsShape* shape_ = nullptr;
  ShapeInputs staticInputs_;
};

class CircleCollider2D : public Collider2D {
  SLANT_COMPONENT(CircleCollider2D)
  SLANT_KIND(CircleCollider2D, ComponentKind::CircleShape)

 public:
  // In local units; scaled by the larger of the object's world x and y scales.
  float radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
  SLANT_COMPONENT(BoxCollider2D)
  SLANT_KIND(BoxCollider2D, ComponentKind::BoxShape)

 public:
  // Full width and height in local units; turns with the object.
  Vec2 size{1, 1};
};

}  // namespace slant
