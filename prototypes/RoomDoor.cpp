/*
 * Checks the character against the doorway every frame; a hit counts the stage, then lays out the
 * next room. The room index picks the door place and the colour, each list wrapping at its own
 * length. Setting the character down at the entrance, by default well short of the far wall, keeps
 * the next frame from counting again.
 */
#include "prototypes/RoomDoor.h"

#include <cmath>
#include <cstddef>

namespace slant::prototypes {
namespace {

// Fractions are cut off, so 110 becomes 94; alpha is kept.
Color Shade(Color c) {
  return {static_cast<std::uint8_t>(c.r * 0.86f), static_cast<std::uint8_t>(c.g * 0.86f),
          static_cast<std::uint8_t>(c.b * 0.86f), c.a};
}

// Stretches a wall piece between two x, on the far wall.
void PlaceWall(Object& wall, float fromX, float toX, float z, float thickness) {
  wall.localPosition = {0.5f * (fromX + toX), 0.0f, z};
  auto* sprite = wall.GetComponent<Sprite>();
  if (!sprite) return;
  sprite->size = {std::fmax(0.0f, toX - fromX), thickness};
  // A door reaching the room's corner leaves no wall on that side, so the piece is hidden.
  sprite->enabled = toX > fromX;
}

}  // namespace

void RoomDoor::Start() { NextRoom(); }

void RoomDoor::Update() {
  const Vec3 p = Player->position();
  if (std::fabs(p.x - doorX_) <= doorHalfWidth && p.z >= farWallZ && p.z <= farWallZ + doorDepth) NextRoom();
}

void RoomDoor::NextRoom() {
  joystickMove->NextRoomStage();
  LayOut();
}

void RoomDoor::LayOut() {
  // Taken before the increment, so the first room uses entry 0.
  const std::size_t room = static_cast<std::size_t>(rooms);
  ++rooms;
  doorX_ = doorPlaces.empty() ? 0.0f : doorPlaces[room % doorPlaces.size()];
  const float wallZ = farWallZ + 0.5f * wallThickness;
  transform().localPosition = {doorX_, 0.0f, wallZ};
  const float outer = roomHalfWidth + wallThickness;
  // With the default sizes and the door at 0, this piece runs from -5 to -1.
  PlaceWall(*DoorWallLeft, -outer, doorX_ - doorHalfWidth, wallZ, wallThickness);
  PlaceWall(*DoorWallRight, doorX_ + doorHalfWidth, outer, wallZ, wallThickness);
  if (!roomColours.empty()) {
    const Color c = roomColours[room % roomColours.size()];
    for (std::size_t i = 0; i < floorTiles.size(); ++i)
      if (Sprite* tile = floorTiles[i].get()) tile->color = i % 2 == 0 ? c : Shade(c);
  }
  Player->SetPosition(entrance);
}

}  // namespace slant::prototypes
