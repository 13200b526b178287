// The bounce game: a ball falls onto a field of 200 bounce platforms and is thrown up by
// every one it lands on (platforms far below move up above the highest, so the climb has
// no end); the player steers it left and right with the two buttons in the
// lower corners, or by dragging anywhere. Platforms let the ball through from below. The
// camera follows it upward only; falling out of the bottom of the view ends the game, and
// the card offers another go or the menu. On Android the back key leaves for the menu.
//
// World layout (units): the camera shows 16 units from top to bottom, 9 across on a
// portrait screen; the field is laid by a `LevelGenerator` from y 0 upward, x within
// [-3, 3]. The ball starts just above the floor platform under it.
#include "app/AdmobTop.h"
#include "colourball/BounceRun.h"
#include "colourball/BounceSteer.h"
#include "colourball/FieldRecycle.h"
#include "colourball/LevelGenerator.h"
#include "colourball/Platform.h"
#include "colourball/PlatformPrefab.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/UISystem.h"
#include "localisation/SceneTexts.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"
#include "stage/FollowPlayer.h"

namespace slant::scenes {

namespace {

using colourball::BounceRun;
using colourball::BounceSteer;

constexpr float kViewHalfHeight = 8.0f;
constexpr float kBallRadius = 0.3f;
constexpr Vec2 kPlatformSize{1.3f, 0.26f};
constexpr Vec3 kBallStart{0, 0.2f, 0};
// Gravity for the ball: a bounce of 10 units per second climbs about 3.4 units.
constexpr float kBallGravityScale = 1.5f;

// A bounce platform: a one-way box with `Platform`, drawn as a grassy slab.
Template PlatformTemplate() {
  return Template{"Platform", [](Scene& s) -> Object& {
                    Object& o = s.CreateObject("Platform");
                    o.AddComponent<colourball::PlatformPrefab>();
                    auto& box = o.AddComponent<BoxCollider2D>();
                    box.size = kPlatformSize;
                    box.oneWay = true;
                    box.friction = 0.0f;
                    o.AddComponent<colourball::Platform>();
                    Look(o, ShapeKind::RoundedRect, kPlatformSize, palette::kTurf, 10, 0.12f);
                    Object& top = s.CreateObject("Grass", &o);
                    top.localPosition = {0, 0.05f, 0};
                    Look(top, ShapeKind::RoundedRect, {kPlatformSize.x - 0.06f, 0.14f}, palette::kGrass, 11, 0.07f);
                    return o;
                  }};
}

}  // namespace

void BuildJumpScene(Scene& s) {
  Camera& camera = AddSceneBasics(s, palette::kBounceSky);
  Object& cameraObject = camera.gameObject();
  cameraObject.localPosition = {0, kBallStart.y + 4.0f, 0};
  camera.orthographicSize = kViewHalfHeight;
  s.CreateObject("AdmobTop").AddComponent<app::AdmobTop>();

  Object& generator = s.CreateObject("LevelGenerator");
  auto& field = generator.AddComponent<colourball::LevelGenerator>();
  field.platformPrefab = PlatformTemplate();
  // The climb has no end: platforms left far below the view move up above the highest,
  // their steps and x drawn as the generator drew them.
  auto& recycle = s.CreateObject("FieldRecycle").AddComponent<colourball::FieldRecycle>();
  recycle.view = cameraObject;
  recycle.below = kViewHalfHeight + 2.0f;
  recycle.levelwidth = field.levelwidth;
  recycle.minY = field.minY;
  recycle.maxY = field.maxY;

  // A wide floor under the start, so the first bounce is sure.
  Object& floor = s.CreateObject("Floor");
  floor.localPosition = {0, kBallStart.y - 1.0f, 0};
  auto& floorBox = floor.AddComponent<BoxCollider2D>();
  floorBox.size = {8.0f, 0.4f};
  floorBox.oneWay = true;
  floor.AddComponent<colourball::Platform>();
  Look(floor, ShapeKind::RoundedRect, {8.0f, 0.4f}, palette::kTurf, 10, 0.15f);

  Object& ball = s.CreateObject("Player");
  ball.tag = "Player";
  ball.localPosition = kBallStart;
  auto& body = ball.AddComponent<Rigidbody2D>();
  body.gravityScale = kBallGravityScale;
  auto& circle = ball.AddComponent<CircleCollider2D>();
  circle.radius = kBallRadius;
  circle.friction = 0.0f;
  Look(ball, ShapeKind::Circle, {2 * kBallRadius, 2 * kBallRadius}, palette::kBounceBall, 30);
  Object& eye = s.CreateObject("Eye", &ball);
  eye.localPosition = {0.1f, 0.08f, 0};
  Look(eye, ShapeKind::Circle, {0.12f, 0.12f}, palette::kInk, 31);
  auto& steer = ball.AddComponent<BounceSteer>();
  steer.rb = body;
  // The view is 9 units across the canvas's 1080 pixels.
  steer.unitsPerPixel = 2.0f * kViewHalfHeight * (9.0f / 16.0f) / UICanvas::kWidth;

  Object& cameraTarget = s.CreateObject("Camera target", &ball);
  cameraTarget.localPosition = {0, 2.0f, 0};
  cameraObject.AddComponent<stage::FollowPlayer>().player = cameraTarget;

  // The canvas. The top 200 pixels stay clear for the banner advert.
  Object& canvas = Group(s, nullptr, "Canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  Object& dragArea = Group(s, &canvas, "DragArea", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  auto& drag = dragArea.AddComponent<PointerArea>();
  drag.Bind(PointerArea::Phase::Down, steer, "DragDown", &BounceSteer::DragDown);
  drag.Bind(PointerArea::Phase::Drag, steer, "DragMove", &BounceSteer::DragMove);
  drag.Bind(PointerArea::Phase::Up, steer, "DragUp", &BounceSteer::DragUp);

  const auto holdButton = [&](const char* name, Box box, const char* mark, const char* handler,
                              void (BounceSteer::*down)()) {
    Object& button = Panel(s, &canvas, name, box, palette::kBounceButton, ImageShape::Circle);
    auto& area = button.AddComponent<PointerArea>();
    area.Bind(PointerArea::Phase::Down, steer, handler, down);
    area.Bind(PointerArea::Phase::Up, steer, "SteerUp", &BounceSteer::SteerUp);
    Label(s, &button, "Mark", {Anchor::Centre, {0, 0}, box.size}, mark, 120, palette::kWhite, HorizontalAlign::Centre,
          true);
    KeepLeftToRight(button);  // the ball's own left and right, in every language
  };
  holdButton("LeftButton", {Anchor::BottomLeft, {50, -70}, {230, 230}}, "<", "LeftDown", &BounceSteer::LeftDown);
  holdButton("RightButton", {Anchor::BottomRight, {-50, -70}, {230, 230}}, ">", "RightDown", &BounceSteer::RightDown);

  Object& managerObject = s.CreateObject("BounceRun");
  auto& run = managerObject.AddComponent<BounceRun>();
  run.ball = ball;
  run.view = cameraObject;
  run.viewHalfHeight = kViewHalfHeight;
  // A band at the top (the banner's 200 pixels, then the height) that the field does not
  // show through, so no platform passes behind the height.
  Object& band = Panel(s, &canvas, "Height band", {Anchor::TopCentre, {0, 0}, {UICanvas::kWidth, 340}},
                       palette::kBounceSky, ImageShape::Rect);
  band.GetComponent<Image>()->raycastTarget = false;  // a drag there still steers
  run.heightText = Label(s, &canvas, "heightText", {Anchor::TopCentre, {0, 210}, {700, 120}}, "0 m", 104,
                         palette::kWhite, HorizontalAlign::Centre, true);

  // The words no field carries, by their rows' names.
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "localgameplay";
  const auto translated = [&](Text& label, const char* row) {
    SetTranslatedFontFloor(label);
    words.Bind(label, row);
  };

  Object* card = nullptr;
  Object& panel = ModalPanel(s, &canvas, "gameoverPannel", {860, 880}, card);
  translated(Label(s, card, "Game over title", {Anchor::TopCentre, {0, 60}, {760, 110}}, "You fell!", 84, palette::kInk,
                   HorizontalAlign::Centre, true),
             "you_fell");
  Object& heightCard = Panel(s, card, "Height card", {Anchor::TopCentre, {0, 200}, {700, 270}}, palette::kNight,
                             ImageShape::RoundedRect, 36);
  translated(Label(s, &heightCard, "Height label", {Anchor::TopCentre, {0, 24}, {600, 56}}, "Height", 40,
                   palette::kMuted, HorizontalAlign::Centre, true),
             "height");
  run.GameOverHeightText = Label(s, &heightCard, "GameOverHeightText", {Anchor::TopCentre, {0, 80}, {600, 170}}, "0",
                                 140, palette::kWhite, HorizontalAlign::Centre, true);
  translated(AddCaption(s,
                        MakeButton(s, card, "Play again", {Anchor::TopCentre, {0, 520}, {640, 150}}, palette::kAccent,
                                   run, "ReStartButton", &BounceRun::ReStartButton),
                        "", "Play Again", 60),
             "play_again");
  translated(AddCaption(s,
                        MakeButton(s, card, "Menu", {Anchor::TopCentre, {0, 700}, {640, 120}}, palette::kInk, run,
                                   "MainScnen", &BounceRun::MainScnen),
                        "", "Main Menu"),
             "main_menu");
  run.gameoverPannel = panel;
  panel.SetActive(false);
  // Its texts' images are made room for with the scene, so the frame it shows makes nothing.
  if (UISystem* ui = s.runtime().GetSystem<UISystem>()) ui->ReserveAhead(panel);
  FollowReadingDirection(s, canvas);
}

}  // namespace slant::scenes
