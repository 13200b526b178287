/*
 * Copies the colour through Player::instance, writing only when it differs; without a ball the tag
 * stays.
 */
#include "colourball/TagLikeBall.h"

#include "colourball/Player.h"
#include "engine/core/Object.h"

namespace slant::colourball {

void TagLikeBall::Update() {
  if (const Player* ball = Player::instance.get(); ball && gameObject().tag != ball->currentColor)
    gameObject().tag = ball->currentColor;
}

}  // namespace slant::colourball
