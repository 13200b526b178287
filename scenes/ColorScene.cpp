// The colour-match game: a ball that jumps when the screen is tapped, wears one of four
// colours and may pass only through obstacle parts of its own colour. Each colour changer
// taken is a point, places the next obstacle above and gives the ball a new colour; a
// wrong colour, or falling out of the bottom of the view, ends the game.
//
// World layout (units): the camera shows 16 units from top to bottom, 9 across on a
// portrait screen, and follows the ball upward only. The top of the screen is a band (the
// banner advert, then the score) that the world does not show through; the ball sits 3.7
// units below the middle of the view, so it, what it hits and the colour wheel it makes
// for are always below that band. The first obstacle stands above the start zone, out of
// reach of the first jump and with its wheel in sight; every later one is placed at
// `PlayerUpPos`, 11.5 units above the ball as it takes a changer, behind the band. The dead
// zone rides with the camera just below the view. On Android the back key leaves for the
// menu.
#include <array>

#include "app/AdmobTop.h"
#include "colourball/GameOverWatch.h"
#include "colourball/JumpTapArea.h"
#include "colourball/Player.h"
#include "colourball/StartZone.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "localisation/SceneTexts.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"
#include "scenes/colour/Obstacles.h"
#include "stage/FollowPlayer.h"

namespace slant::scenes {

namespace {

using colourball::Player;

constexpr float kViewHalfHeight = 8.0f;
constexpr float kBallRadius = 0.28f;
constexpr float kBallLead = 3.7f;  // the ball sits this far below the middle of the view
constexpr float kNextObstacleAbove = 11.5f;
constexpr Vec3 kBallStart{0, -4.0f, 0};
// The first ring's bottom 2.45 units over the top of the ball, out of a jump's reach
// (2.3), and its wheel 0.2 units under the band.
constexpr Vec3 kFirstObstacle{0, 0.94f, 0};
// The band at the top of the screen: the banner's 200 pixels, then the score.
constexpr float kBandHeight = 320;
// Gravity for the ball: a jump of 10 units per second climbs about 2.3 units.
constexpr float kBallGravityScale = 2.2f;

}  // namespace

void BuildColorScene(Scene& s) {
  const std::array<Template, 10> obstacles = colour::ObstacleTemplates();

  Camera& camera = AddSceneBasics(s, palette::kColourBackdrop);
  Object& cameraObject = camera.gameObject();
  cameraObject.localPosition = {0, kBallStart.y + kBallLead, 0};
  camera.orthographicSize = kViewHalfHeight;
  // The banner holder: the menu's carries on and this copy removes itself; when the game
  // starts straight in this scene, this one is the holder.
  s.CreateObject("AdmobTop").AddComponent<app::AdmobTop>();

  // The ball.
  Object& ball = Child(s, nullptr, "Player", kBallStart);
  ball.tag = "Player";
  auto& body = ball.AddComponent<Rigidbody2D>();
  body.gravityScale = kBallGravityScale;
  ball.AddComponent<CircleCollider2D>().radius = kBallRadius;
  auto& look = ball.AddComponent<Sprite>();
  look.shape = ShapeKind::Circle;
  look.size = {2 * kBallRadius, 2 * kBallRadius};
  look.sortingOrder = 30;
  auto& player = ball.AddComponent<Player>();
  player.rb = body;
  player.sr = look;
  player.colorCyan = colour::kColours[0];
  player.colorYellow = colour::kColours[1];
  player.colorMagenta = colour::kColours[2];
  player.colorPink = colour::kColours[3];
  player.PlayerUpPos = Child(s, &ball, "PlayerUpPos", {0, kNextObstacleAbove, 0});
  Template* slots[] = {&player.Colors1, &player.Colors2, &player.Colors3, &player.Colors4, &player.Colors5,
                       &player.Colors6, &player.Colors7, &player.Colors8, &player.Colors9, &player.Colors10};
  for (std::size_t i = 0; i < obstacles.size(); ++i) *slots[i] = obstacles[i];
  auto& changerSound = Child(s, &ball, "ColorChangerSound", {}).AddComponent<SoundSource>();
  changerSound.clip = SoundClip::Tone(880.0f, 0.12f, Waveform::Square, 0.35f);
  player.ColorChangerSound = changerSound;

  // The camera follows a point above the ball, upward only.
  cameraObject.AddComponent<stage::FollowPlayer>().player = Child(s, &ball, "Camera target", {0, kBallLead, 0});

  // The start zone under the ball: solid until play starts, then a part of the first colour.
  Object& zone = Child(s, nullptr, "GameStartZone", {0, kBallStart.y - kBallRadius - 0.2f, 0});
  zone.AddComponent<colourball::StartZone>();
  zone.AddComponent<BoxCollider2D>().size = {2.6f, 0.4f};
  auto& zoneLook = zone.AddComponent<Sprite>();
  zoneLook.shape = ShapeKind::RoundedRect;
  zoneLook.size = {2.6f, 0.4f};
  zoneLook.cornerRadius = 0.2f;
  zoneLook.color = palette::kStartZone;
  player.GameStartZone = zone;

  Object& dead = Child(s, &cameraObject, "DeadZone", {0, -kViewHalfHeight - 1.0f, 0});
  dead.tag = "DeadZone";
  auto& deadBox = dead.AddComponent<BoxCollider2D>();
  deadBox.size = {30.0f, 1.0f};
  deadBox.isTrigger = true;

  s.runtime().Instantiate(obstacles[0], kFirstObstacle);

  // The canvas. The band at the top hides the world behind the banner and the score.
  Object& canvas = Group(s, nullptr, "Canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  Object& tapArea = Group(s, &canvas, "TapArea", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  tapArea.AddComponent<colourball::JumpTapArea>().player = player;
  Object& band = Panel(s, &canvas, "Score band", {Anchor::TopCentre, {0, 0}, {UICanvas::kWidth, kBandHeight}},
                       palette::kColourBackdrop, ImageShape::Rect);
  band.GetComponent<Image>()->raycastTarget = false;  // a tap there still jumps
  player.scoreText = Label(s, &canvas, "scoreText", {Anchor::TopCentre, {0, 205}, {600, 110}}, "0", 96, palette::kWhite,
                           HorizontalAlign::Centre, true);

  // The words no field of the ball carries, by their rows' names.
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "localgameplay";
  const auto translated = [&](Text& label, const char* row) {
    SetTranslatedFontFloor(label);
    words.Bind(label, row);
  };

  // Under the start zone, clear of the ball and the first obstacle.
  Object& hint = Group(s, &canvas, "StartPointObj", {Anchor::BottomCentre, {0, -50}, {900, 300}});
  translated(Label(s, &hint, "Start hint", {Anchor::TopCentre, {0, 0}, {900, 110}}, "Tap to jump", 86, palette::kWhite,
                   HorizontalAlign::Centre, true),
             "tap_to_jump");
  translated(Label(s, &hint, "Start note", {Anchor::TopCentre, {0, 130}, {860, 130}},
                   "Pass only through your own colour. Touch the colour wheel to change.", 42, palette::kMuted),
             "colour_note");
  player.StartPointObj = hint;

  // Game over: shown by the referee when the ball's game over has run. The card hangs
  // under the band and ends above the ball's line, and nothing dims the field, so the ball
  // and what it hit stay in plain sight below it.
  Object* card = nullptr;
  Object& panel = ModalPanel(s, &canvas, "gameoverPannel", {860, 880}, card);
  panel.GetComponent<Image>()->color = {0, 0, 0, 0};
  auto& cardBox = *card->GetComponent<RectTransform>();
  cardBox.anchor = Anchor::TopCentre;
  cardBox.anchoredPosition = {0, kBandHeight + 20};
  translated(Label(s, card, "Game over title", {Anchor::TopCentre, {0, 40}, {760, 100}}, "Game Over", 80, palette::kInk,
                   HorizontalAlign::Centre, true),
             "game_over");
  Object& scoreCard = Panel(s, card, "Score card", {Anchor::TopCentre, {0, 160}, {700, 240}}, palette::kNight,
                            ImageShape::RoundedRect, 36);
  translated(Label(s, &scoreCard, "Score label", {Anchor::TopCentre, {0, 20}, {600, 56}}, "Score", 40, palette::kMuted,
                   HorizontalAlign::Centre, true),
             "score");
  player.GameOverScoreText = Label(s, &scoreCard, "GameOverScoreText", {Anchor::TopCentre, {0, 76}, {600, 150}}, "",
                                   130, palette::kWhite, HorizontalAlign::Centre, true);
  translated(Label(s, card, "Best label", {Anchor::TopCentre, {-150, 435}, {260, 80}}, "Best", 46, palette::kMuted,
                   HorizontalAlign::Right, true),
             "best_score");
  player.GameOverBestScoreText = Label(s, card, "GameOverBestScoreText", {Anchor::TopCentre, {170, 420}, {300, 110}},
                                       "0", 90, palette::kAccent, HorizontalAlign::Left, true);

  Object& referee = s.CreateObject("GameOverWatch");
  auto& watch = referee.AddComponent<colourball::GameOverWatch>();
  watch.player = player;
  watch.gameoverPannel = panel;
  // Its texts' images are made room for with the scene, so the frame it shows makes nothing.
  if (UISystem* ui = s.runtime().GetSystem<UISystem>()) ui->ReserveAhead(panel);
  translated(AddCaption(s,
                        MakeButton(s, card, "Play again", {Anchor::TopCentre, {0, 560}, {640, 140}}, palette::kAccent,
                                   watch, "ReStartButton", &colourball::GameOverWatch::ReStartButton),
                        "", "Play Again", 60),
             "play_again");
  translated(AddCaption(s,
                        MakeButton(s, card, "Menu", {Anchor::TopCentre, {0, 730}, {640, 120}}, palette::kInk, watch,
                                   "MainScnen", &colourball::GameOverWatch::MainScnen),
                        "", "Main Menu"),
             "main_menu");
  FollowReadingDirection(s, canvas);
  panel.SetActive(false);
}

}  // namespace slant::scenes
