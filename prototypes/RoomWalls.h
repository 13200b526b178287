#pragma once
// RoomWalls: the joystick room's walls hold the character in. Seen from above (ground x
// across, z ahead), the character's centre stays `radius` inside the two side walls, the
// near wall and the far wall; only the doorway (RoomDoor's gap in the far wall, where it
// stands in the room laid out last) lets it on past the far wall, as far as the door's
// depth. A character pressed against a wall slides along it. Runs after the frame's walk.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "prototypes/RoomDoor.h"

namespace slant::prototypes {

class RoomWalls : public Component {
  SLANT_COMPONENT(RoomWalls)
 public:
  // The character held in.
  Ref<Object> Player{"Player"};
  // The door in the far wall: its place, width and depth.
  Ref<RoomDoor> door{"door"};
  // The inner faces of the walls, world units on the ground plane: the side walls at
  // -roomHalfWidth and +roomHalfWidth, the near wall at nearWallZ (the far wall is the
  // door's farWallZ).
  float roomHalfWidth = 4.5f;
  float nearWallZ = -6.0f;
  // Half the character's width.
  float radius = 0.5f;

  void LateUpdate() override;
};

}  // namespace slant::prototypes
