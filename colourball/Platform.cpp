#include "colourball/Platform.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace slant::colourball {

void Platform::OnCollisionEnter2D(Collision2D& collision) {
  // The other body's velocity relative to the platform: moving up, it is not landing.
  if (collision.relativeVelocity.y > 0.0f) return;
  Rigidbody2D* body = collision.gameObject().GetComponent<Rigidbody2D>();
  if (!body) return;
  body->SetVelocity({body->velocity().x, jumpForce});
}

}  // namespace slant::colourball
