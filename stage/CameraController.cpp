/*
 * Snaps straight to the target's x and y plus the offset, without smoothing.
 */
#include "stage/CameraController.h"

namespace slant::stage {

void CameraController::LateUpdate() {
  const Vec3 t = target->position();
  transform().SetPosition({t.x + offset.x, t.y + offset.y, transform().position().z});
}

}  // namespace slant::stage
