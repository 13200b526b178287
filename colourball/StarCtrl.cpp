/*
 * Handles the star's pickup in one trigger callback, from tag check to delayed removal.
 */
#include "colourball/StarCtrl.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"

namespace slant::colourball {

void StarCtrl::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  Sprite* sprite = starSprite->GetComponent<Sprite>();
  // Thrown before anything changes, so a star without a sprite neither plays its sound nor gets
  // removed.
  if (!sprite) throw std::runtime_error("starSprite \"" + starSprite->name() + "\" has no sprite to switch off");
  sprite->enabled = false;
  Debug::Log("스타 사운드 재생");
  StarSound->Play();
  Destroy(gameObject(), 0.5f);
}

}  // namespace slant::colourball
