/*
 * Keeps one set of velocity calls working before and after the body joins the world. Without a
 * live body the getters return the stored fields; with one, they ask Box2D, converting radians to
 * degrees.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace slant {

namespace {
constexpr float kDegreesPerRadian = 180.0f / b2_pi;
}

// The world drops the body through its Ref once this component is gone.
Rigidbody2D::~Rigidbody2D() = default;

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
  velocity_ = unitsPerSecond;
  if (body_) body_->body->SetLinearVelocity({unitsPerSecond.x, unitsPerSecond.y});
}

// Before the body exists, mass 2 and impulse (6, 0) add (3, 0) to the stored velocity; the mass
// test avoids dividing by zero. A live body is woken, since Box2D ignores the impulse on a
// sleeping one.
void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (bodyType != BodyType::Dynamic) return;
  if (body_) {
    body_->body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    return;
  }
  if (mass > 0.0f) velocity_ = velocity_ + impulse * (1.0f / mass);
}

float Rigidbody2D::angularVelocity() const {
  if (!body_) return angularVelocity_;
  return body_->body->GetAngularVelocity() * kDegreesPerRadian;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = fixedRotation ? 0.0f : degreesPerSecond;
  if (body_) body_->body->SetAngularVelocity(angularVelocity_ / kDegreesPerRadian);
}

}  // namespace slant
