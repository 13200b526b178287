#pragma once
// Rigidbody2D: puts its object under the 2D physics world. The body follows the object's
// transform before every fixed step; a dynamic body's motion is written back after it.
// The colliders on the object (and on children without a body of their own) move with it.
// Disabling the component takes the body and those colliders out of the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant {

struct PhysicsBody;  // the world's record of the live body (engine/physics internals)

class Rigidbody2D : public Component {
  SLANT_COMPONENT(Rigidbody2D)
  SLANT_KIND(Rigidbody2D, ComponentKind::PhysicsBody)

 public:
  // Dynamic: moved by gravity, velocity and contacts. Kinematic: moved by its velocity or
  // its transform only, pushes dynamic bodies. Static: does not move on its own.
  enum class BodyType { Dynamic, Kinematic, Static };
  using enum BodyType;

  BodyType bodyType = BodyType::Dynamic;
  // Multiplies the world's gravity for this body.
  float gravityScale = 1.0f;
  // In mass units; spread over the colliders by their areas. Must be > 0.
  float mass = 1.0f;
  // When set, contacts never turn the body and its rotation is not written back.
  bool fixedRotation = true;

  ~Rigidbody2D() override;

  // Linear velocity in world units per second. Can be set at any time, also before the
  // body joins the world (it starts with that velocity).
  Vec2 velocity() const;
  void SetVelocity(Vec2 unitsPerSecond);
  // Changes the velocity by impulse / mass at once (dynamic bodies only).
  void AddImpulse(Vec2 impulse);
  // Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // True while the body takes part in the world (after the first step that saw it).
  bool simulated() const { return body_ != nullptr; }

 private:
  friend struct PhysicsWorld;
  PhysicsBody* body_ = nullptr;
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;
};

}  // namespace slant
