#include "prototypes/RoomWalls.h"

#include <algorithm>

namespace slant::prototypes {

void RoomWalls::LateUpdate() {
  Object& character = *Player;
  const RoomDoor& doorway = *door;
  Vec3 p = character.position();
  const float farZ = doorway.farWallZ - radius;
  const float gapLeft = doorway.doorX() - doorway.doorHalfWidth + radius;
  const float gapRight = doorway.doorX() + doorway.doorHalfWidth - radius;
  p.x = std::clamp(p.x, -roomHalfWidth + radius, roomHalfWidth - radius);
  if (p.z > farZ) {
    // Past the far wall's face: in the doorway, its sides and the door's depth hold the
    // character; beside it, the wall does. Pushed out the shorter way, so a character in
    // the doorway slides along its side and one at the wall along the wall.
    const float outside = p.x < gapLeft ? gapLeft - p.x : p.x > gapRight ? p.x - gapRight : 0.0f;
    if (outside > 0.0f && outside < p.z - farZ)
      p.x = std::clamp(p.x, gapLeft, gapRight);
    else if (outside > 0.0f)
      p.z = farZ;
    p.z = std::min(p.z, doorway.farWallZ + doorway.doorDepth);
  }
  p.z = std::max(p.z, nearWallZ + radius);
  if (p.x != character.position().x || p.z != character.position().z) character.SetPosition(p);
}

}  // namespace slant::prototypes
