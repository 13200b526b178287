// The joystick room: a small room seen from above with a character in it. Touch anywhere
// and the stick base and knob jump under the finger; drag to turn the character and walk
// it; let go and it stops while the base goes home to the bottom of the screen. The walls
// hold it in; the door in the far wall leads to the next room, and the label at the top
// counts the rooms. On Android the back key leaves for the menu.
//
// World layout (units, on the ground plane: x across, z up the screen): the camera looks
// down and shows 20 units from top to bottom, 11.25 across on a portrait screen. The room
// is 9 across and 12 deep inside its walls, in the middle of the view, leaving the top of
// the screen to the label and the bottom to the stick's home. The character
// is one unit across and walks 5 units a second, so a room takes it about two seconds.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerArea.h"
#include "localisation/SceneTexts.h"
#include "prototypes/BackToMenu.h"
#include "prototypes/JoystickMove.h"
#include "prototypes/RoomDoor.h"
#include "prototypes/RoomWalls.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace slant::scenes {

namespace {

using prototypes::JoystickMove;
using prototypes::RoomDoor;
using prototypes::RoomWalls;

constexpr float kViewHalfHeight = 10.0f;
// The view's middle on the ground: the room's middle.
constexpr float kViewCentreZ = 0.0f;
constexpr float kRoomHalfWidth = 4.5f;
constexpr float kRoomHalfDepth = 6.0f;
constexpr float kWallThickness = 0.5f;
constexpr int kTileColumns = 5;  // odd, so alternate tiles make a checker
constexpr int kTileRows = 7;
constexpr Vec3 kEntrance{0, 0, -4.6f};
constexpr float kCharacterRadius = 0.5f;  // the character is one unit across

// Sorting orders, back to front.
constexpr int kFloorOrder = 0;
constexpr int kMarkOrder = 1;
constexpr int kWallOrder = 2;
constexpr int kCharacterOrder = 10;

// The stick on the screen-space layer: its home near the bottom of the screen.
constexpr Vec2 kStickHome{0, -30};  // its bottom edge above the bottom centre of the canvas, y down
constexpr float kBaseSize = 280;
constexpr float kKnobSize = 120;

// A wall piece: a dark block.
Object& Wall(Scene& s, std::string name, Vec3 at, Vec2 size) {
  Object& o = Child(s, nullptr, std::move(name), at);
  Look(o, ShapeKind::Rect, size, palette::kRoomWall, kWallOrder);
  return o;
}

// The character: a round body with a pointed nose ahead and two eyes, so its facing
// shows from above.
Object& Character(Scene& s) {
  Object& player = Child(s, nullptr, "Player", kEntrance);
  player.tag = "Player";
  Object& body = Child(s, &player, "PlayerAnimatior", {});
  body.AddComponent<Animator>();
  Look(body, ShapeKind::Circle, {1.0f, 1.0f}, palette::kAccentDark, kCharacterOrder);
  Look(Child(s, &body, "Body", {}), ShapeKind::Circle, {0.84f, 0.84f}, palette::kAccent, kCharacterOrder + 1);
  Look(Child(s, &body, "Nose", {0, 0, 0.68f}), ShapeKind::Triangle, {0.5f, 0.34f}, palette::kPaper,
       kCharacterOrder + 2);
  for (float side : {-1.0f, 1.0f}) {
    Object& eye = Child(s, &body, side < 0 ? "Eye L" : "Eye R", {0.17f * side, 0, 0.2f});
    Look(eye, ShapeKind::Circle, {0.24f, 0.24f}, palette::kPaper, kCharacterOrder + 2);
    Look(Child(s, &eye, "Pupil", {0, 0, 0.04f}), ShapeKind::Circle, {0.11f, 0.11f}, palette::kInk, kCharacterOrder + 3);
  }
  return player;
}

}  // namespace

void BuildJoystickScene(Scene& s) {
  Camera& camera = AddSceneBasics(s, palette::kRoomOutside);
  camera.gameObject().localPosition = {0, 20, kViewCentreZ};
  camera.view = CameraView::Top;
  camera.orthographicSize = kViewHalfHeight;

  // The floor, in tiles the door gives each room's colour.
  std::vector<Ref<Sprite>> tiles;
  const float tileW = 2 * kRoomHalfWidth / kTileColumns, tileD = 2 * kRoomHalfDepth / kTileRows;
  Object& floor = Child(s, nullptr, "Floor", {});
  for (int row = 0; row < kTileRows; ++row)
    for (int col = 0; col < kTileColumns; ++col) {
      Object& tile =
          Child(s, &floor, "Tile", {-kRoomHalfWidth + (col + 0.5f) * tileW, 0, -kRoomHalfDepth + (row + 0.5f) * tileD});
      // A hair larger than its cell, so no seam shows between tiles.
      tiles.push_back(Look(tile, ShapeKind::Rect, {tileW + 0.02f, tileD + 0.02f}, palette::kRoomMat, kFloorOrder));
    }
  Look(Child(s, nullptr, "Entrance Mat", kEntrance), ShapeKind::RoundedRect, {2.2f, 1.4f}, palette::kRoomMat,
       kMarkOrder, 0.2f);

  // Walls: the near wall and the two sides whole, the far wall in two pieces either side
  // of the door (the door lays them out).
  const float outerW = kRoomHalfWidth + kWallThickness, outerD = kRoomHalfDepth + kWallThickness;
  Wall(s, "Wall Near", {0, 0, -kRoomHalfDepth - 0.5f * kWallThickness}, {2 * outerW, kWallThickness});
  Wall(s, "Wall Left", {-kRoomHalfWidth - 0.5f * kWallThickness, 0, 0}, {kWallThickness, 2 * outerD});
  Wall(s, "Wall Right", {kRoomHalfWidth + 0.5f * kWallThickness, 0, 0}, {kWallThickness, 2 * outerD});
  Object& farLeft = Wall(s, "DoorWallLeft", {}, {1, kWallThickness});
  Object& farRight = Wall(s, "DoorWallRight", {}, {1, kWallThickness});

  Object& player = Character(s);

  // The canvas: a touch area over the whole screen, under the stick and the label.
  Object& touch = Group(s, nullptr, "TouchArea", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  Text& stage = Label(s, nullptr, "StageNumText", {Anchor::TopCentre, {0, 70}, {800, 140}}, "STAGE", 88,
                      palette::kWhite, HorizontalAlign::Centre, true);
  // The hint's words come from the table (the stage label's are the joystick's own).
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "localgameplay";
  Text& hint = Label(s, nullptr, "Hint", {Anchor::TopCentre, {0, 205}, {900, 70}},
                     "Drag to walk \xC2\xB7 Find the door", 40, palette::kMuted, HorizontalAlign::Centre, true);
  SetTranslatedFontFloor(hint);
  words.Bind(hint, "room_hint");
  Object& base = Panel(s, nullptr, "Background", {Anchor::BottomCentre, kStickHome, {kBaseSize, kBaseSize}},
                       {255, 255, 255, 46}, ImageShape::Circle);
  Object& rim =
      Panel(s, &base, "Rim", {Anchor::Centre, {0, 0}, {kBaseSize, kBaseSize}}, {255, 255, 255, 110}, ImageShape::Ring);
  rim.GetComponent<Image>()->ringThickness = 8;
  Object& knob = Panel(s, &base, "Joystick", {Anchor::Centre, {0, 0}, {kKnobSize, kKnobSize}}, {255, 255, 255, 210},
                       ImageShape::Circle);
  for (Object* o : {&base, &rim, &knob}) o->GetComponent<Image>()->raycastTarget = false;

  // The joystick and the door that counts the rooms.
  Object& host = s.CreateObject("JoystickMove");
  host.AddComponent<Rigidbody>();
  auto& stick = host.AddComponent<JoystickMove>();
  stick.Player = player;
  stick.PlayerAnimatior = *player.children()[0];
  stick.Joystick = knob;
  stick.Background = base;
  stick.StageNumText = stage;
  auto& area = touch.AddComponent<PointerArea>();
  area.Bind(PointerArea::Phase::Down, stick, "PointDown", &JoystickMove::PointDown);
  area.Bind(PointerArea::Phase::Drag, stick, "Drag", &JoystickMove::Drag);
  area.Bind(PointerArea::Phase::Up, stick, "Drop", &JoystickMove::Drop);

  Object& door = Child(s, nullptr, "Door", {});
  Look(door, ShapeKind::Rect, {2.0f, kWallThickness}, palette::kDoorway, kWallOrder);
  auto& doorway = door.AddComponent<RoomDoor>();
  doorway.joystickMove = stick;
  doorway.Player = player;
  doorway.DoorWallLeft = farLeft;
  doorway.DoorWallRight = farRight;
  doorway.floorTiles = std::move(tiles);
  doorway.roomColours = {{92, 108, 142, 255}, {84, 128, 116, 255}, {136, 104, 132, 255}, {140, 118, 86, 255}};
  doorway.roomHalfWidth = kRoomHalfWidth;
  doorway.farWallZ = kRoomHalfDepth;
  doorway.wallThickness = kWallThickness;
  doorway.doorHalfWidth = 1.0f;
  doorway.entrance = kEntrance;
  doorway.doorPlaces = {0.0f, -2.5f, 2.5f, -1.0f, 3.0f, -3.0f, 1.5f};

  // The walls hold the character in; only the doorway lets it on.
  auto& walls = s.CreateObject("RoomWalls").AddComponent<RoomWalls>();
  walls.Player = player;
  walls.door = doorway;
  walls.roomHalfWidth = kRoomHalfWidth;
  walls.nearWallZ = -kRoomHalfDepth;
  walls.radius = kCharacterRadius;

  // On Android the back key leaves the room for the menu.
  s.CreateObject("BackToMenu").AddComponent<prototypes::BackToMenu>();
}

}  // namespace slant::scenes
