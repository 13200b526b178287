#pragma once
// RoomDoor: the doorway in the far wall of the joystick's room, seen from above (ground
// x across, z ahead). When the character's centre steps into the doorway the door counts
// a stage on the joystick (NextRoomStage) and lays out the next room: the door moves to
// its next place along the far wall, the wall closes up on either side of it, the floor
// takes the next room's colour and the character is set down at the entrance, facing as
// it was. The first room is laid out, and counted, before the first frame. The walls
// themselves hold the character in (RoomWalls); the doorway is the only way on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "prototypes/JoystickMove.h"

namespace slant::prototypes {

class RoomDoor : public Component {
  SLANT_COMPONENT(RoomDoor)
 public:
  Ref<JoystickMove> joystickMove{"joystickMove"};
  // The character that walks through.
  Ref<Object> Player{"Player"};
  // The far wall to the left and to the right of the door (each with a Sprite).
  Ref<Object> DoorWallLeft{"DoorWallLeft"};
  Ref<Object> DoorWallRight{"DoorWallRight"};
  // Floor tiles, in a checker: even tiles take the room's colour, odd ones a shade darker.
  std::vector<Ref<Sprite>> floorTiles;
  // One colour per room, in turn.
  std::vector<Color> roomColours{{96, 110, 140, 255}};

  // Room geometry, world units on the ground plane.
  float roomHalfWidth = 4.5f;  // from the middle to a side wall's inner face
  float farWallZ = 6.0f;       // the far wall's inner face
  float wallThickness = 0.5f;
  float doorHalfWidth = 1.0f;
  // How far past the far wall's inner face the doorway reaches.
  float doorDepth = 1.5f;
  // Where the character is set down in each new room.
  Vec3 entrance{0, 0, -4.5f};
  // The door's x in each room, in turn.
  std::vector<float> doorPlaces{0.0f};

  // Rooms laid out so far.
  int rooms = 0;

  void Start() override;
  void Update() override;

  // Counts the stage and lays out the next room.
  void NextRoom();
  // The door's x in the room laid out last.
  float doorX() const { return doorX_; }

 private:
  void LayOut();
  float doorX_ = 0.0f;
};

}  // namespace slant::prototypes
