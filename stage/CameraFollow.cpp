/*
 * Works as a downward ratchet: a target level or higher causes no write.
 */
#include "stage/CameraFollow.h"

namespace slant::stage {

void CameraFollow::Update() {
  const float targetY = target->position().y;
  const Vec3 p = transform().position();
  if (targetY < p.y) transform().SetPosition({p.x, targetY, p.z});
}

}  // namespace slant::stage
