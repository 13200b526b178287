/*
 * Works as an upward ratchet: a player level or lower causes no write.
 */
#include "stage/FollowPlayer.h"

namespace slant::stage {

void FollowPlayer::Update() {
  const float playerY = player->position().y;
  const Vec3 p = transform().position();
  if (playerY > p.y) transform().SetPosition({p.x, playerY, p.z});
}

}  // namespace slant::stage
