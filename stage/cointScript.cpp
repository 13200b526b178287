/*
 * Destroys its own object on contact with a "Player" object; other colliders change nothing.
 */
#include "stage/cointScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace slant::stage {

void cointScript::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) Destroy(gameObject());
}

}  // namespace slant::stage
