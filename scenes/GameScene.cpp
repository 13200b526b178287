// The play scene: a runner slides down a walled slope on a slant, left or right, while
// blocks rise from below and bars sweep across. Two turn buttons in the lower corners
// (only the other direction's one on show) steer it; the score counts the seconds
// survived. A hit ends the run on the game-over panel; the pause panel holds resume,
// help, restart, menu and the sound switch.
//
// The panels' words are the play scene's texts: each label is named after the text field
// of StageLocal that sets it (stagenameText, continuenameText, MenuHelpText3, ...), and the
// English texts here are both the labels' and the fields' starting values: the table's
// English word for word, so a language with no column reads as English does. Controls that
// no text row names show a drawn icon instead of a word.
//
// World layout (units): the camera shows 16 units from top to bottom, 9 across on a
// portrait screen, and follows the runner down with the runner 4 units above the middle
// of the view, so most of the screen shows what is coming. The walls, the dead zone just
// above the view and the eight spawn points just below it travel with the camera.
#include <array>
#include <cstdint>
#include <vector>

#include "app/AdmobTop.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UISystem.h"
#include "localisation/SceneTexts.h"
#include "localisation/StageLocal.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"
#include "scenes/game/Hazards.h"
#include "scenes/game/Opening.h"
#include "stage/CameraFollow.h"
#include "stage/DeadZone.h"
#include "stage/GameManager.h"
#include "stage/PaceRamp.h"
#include "stage/PauseOnBackground.h"
#include "stage/PlayFeedback.h"
#include "stage/PlayerCtrl.h"
#include "stage/SlopeBackdrop.h"
#include "stage/TurnPad.h"

namespace slant::scenes {

namespace {

using game::kBackdropOrder;
using game::kFieldHalfWidth;
using game::kRunnerOrder;
using game::kWallOrder;
using localisation::StageLocal;
using stage::GameManager;
using stage::PlayerCtrl;
using stage::SlopeBackdrop;

constexpr float kViewHalfHeight = 8.0f;
// How far the runner sits above the middle of the view.
constexpr float kRunnerLead = 4.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kRunnerRadius = 0.35f;

// One of the runner's two looks: a pebble with a pointed nose leading the way down-left
// (side -1) or down-right (side +1), and a fading trail back up the way it came.
Object& RunnerLook(Scene& s, Object& runner, const char* name, float side) {
  Object& look = Child(s, &runner, name, {0, 0, 0});
  for (int i = 4; i >= 1; --i) {
    const float f = static_cast<float>(i);
    const float size = 2 * kRunnerRadius * (1.0f - 0.17f * f);
    const auto alpha = static_cast<std::uint8_t>(150 - 30 * i);
    Look(Child(s, &look, "Trail", {-side * 0.32f * f, 0.32f * f, 0}), ShapeKind::Circle, {size, size},
         {255, 122, 69, alpha}, kRunnerOrder);
  }
  Look(Child(s, &look, "Nose", {0.3f * side, -0.3f, 0}, side < 0 ? 135.0f : -135.0f), ShapeKind::Triangle,
       {0.42f, 0.42f}, palette::kAccent, kRunnerOrder + 1);
  Look(Child(s, &look, "Body", {0, 0, 0}), ShapeKind::Circle, {2 * kRunnerRadius, 2 * kRunnerRadius}, palette::kPaper,
       kRunnerOrder + 2);
  Look(Child(s, &look, "Eye", {0.12f * side, -0.05f, 0}), ShapeKind::Circle, {0.16f, 0.16f}, palette::kInk,
       kRunnerOrder + 3);
  return look;
}

Object& Wall(Scene& s, Object& camera, const char* name, float side) {
  const float height = 2 * kViewHalfHeight + 0.5f;
  Object& wall = Child(s, &camera, name, {side * (kFieldHalfWidth + 0.5f * kWallThickness), 0, 0});
  wall.tag = "Enemy";
  wall.AddComponent<BoxCollider2D>().size = {kWallThickness, height};
  Look(wall, ShapeKind::Rect, {kWallThickness, height}, palette::kWall, kWallOrder);
  Look(Child(s, &wall, "Edge", {-side * 0.5f * kWallThickness, 0, 0}), ShapeKind::Rect, {0.12f, height}, palette::kTeal,
       kWallOrder + 1);
  return wall;
}

void Backdrop(Scene& s, Object& camera) {
  Object& root = s.CreateObject("Slope");
  auto& slope = root.AddComponent<SlopeBackdrop>();
  slope.view = camera;
  slope.viewHalfHeight = kViewHalfHeight;
  constexpr int kBands = 6;
  const float top = camera.position().y + kViewHalfHeight;
  for (int i = 0; i < kBands; ++i) {
    Object& band = Child(s, &root, "Band", {0, top - slope.bandHeight * (static_cast<float>(i) + 0.5f), 0});
    Look(band, ShapeKind::Rect, {2 * kFieldHalfWidth + 2, slope.bandHeight + 0.02f},
         i % 2 ? palette::kBandB : palette::kBandA, kBackdropOrder);
    // Slant marks in a fixed scatter, pointing the way the runner goes.
    for (int m = 0; m < 3; ++m) {
      const std::uint32_t h = static_cast<std::uint32_t>(i * 7 + m * 13) * 2654435761u;
      const float x = -3.3f + static_cast<float>(h % 660u) / 100.0f;
      const float y = -1.5f + static_cast<float>((h / 660u) % 300u) / 100.0f;
      Look(Child(s, &band, "Slant mark", {x, y, 0}, (h & 1u) ? 45.0f : -45.0f), ShapeKind::RoundedRect, {0.9f, 0.1f},
           palette::kSlopeMark, kBackdropOrder + 1, 0.05f);
    }
    slope.bands.push_back(band);
  }
}

// A card's title, its label named `labelName`.
Text& CardTitle(Scene& s, Object& card, std::string labelName, const std::string& text, float y = 60) {
  return Label(s, &card, std::move(labelName), {Anchor::TopCentre, {0, y}, {760, 110}}, text, 84, palette::kInk,
               HorizontalAlign::Centre, true);
}

// A confirmation's question, in up to two lines above its buttons.
Text& ConfirmationQuestion(Scene& s, Object& card, std::string labelName, const std::string& text) {
  return Label(s, &card, std::move(labelName), {Anchor::TopCentre, {0, 50}, {760, 220}}, text, 84, palette::kInk,
               HorizontalAlign::Centre, true);
}

// A confirmation card: a question over two buttons, no (a cross) on the left and yes on
// the right. `question` and `yes` are filled in by the caller; returns the card.
Object& Confirmation(Scene& s, Object& canvas, const std::string& name, Object*& panel, void (GameManager::*noMethod)(),
                     const std::string& noHandler, GameManager& gm) {
  Object* card = nullptr;
  panel = &ModalPanel(s, &canvas, name, {840, 500}, card);
  Button& no = MakeButton(s, card, name + " no", {Anchor::BottomLeft, {60, -60}, {340, 150}}, palette::kMuted, gm,
                          noHandler, noMethod);
  CrossIcon(s, no.gameObject(), 76, palette::kWhite);
  panel->SetActive(false);
  return *card;
}

// One help page: a small picture made of shapes over a heading and a few lines of text.
// The heading's and the text's labels are named `headingName` and `textName`.
struct HelpTexts {
  Text* heading;
  Text* body;
};
HelpTexts HelpPage(Scene& s, Object& card, const std::string& name, const std::string& headingName,
                   const std::string& heading, const std::string& textName, const std::string& body, int page) {
  Object& g = Group(s, &card, name, {Anchor::TopCentre, {0, 180}, {820, 860}});
  Object& picture = Panel(s, &g, name + " picture", {Anchor::TopCentre, {0, 0}, {700, 360}}, palette::kNight,
                          ImageShape::RoundedRect, 32);
  picture.GetComponent<Image>()->raycastTarget = false;
  KeepLeftToRight(picture);  // the field as it is played, in every language
  if (page == 1) {
    // A zigzag of dots: down to the right, a turn, down to the left.
    for (int i = 0; i < 9; ++i) {
      const float x = i < 5 ? -220.0f + 40.0f * static_cast<float>(i) : -60.0f - 40.0f * static_cast<float>(i - 4);
      Panel(s, &picture, "Path dot", {Anchor::Centre, {x, -110.0f + 28.0f * static_cast<float>(i)}, {22, 22}},
            palette::kAccent, ImageShape::Circle);
    }
    Panel(s, &picture, "Runner", {Anchor::Centre, {-260, -140}, {80, 80}}, palette::kPaper, ImageShape::Circle);
    Panel(s, &picture, "Turn", {Anchor::BottomRight, {-30, -30}, {110, 110}}, palette::kAccent, ImageShape::Circle);
    Label(s, &picture, "Turn mark", {Anchor::BottomRight, {-30, -30}, {110, 110}}, ">", 70, palette::kWhite,
          HorizontalAlign::Centre, true);
  } else if (page == 2) {
    Panel(s, &picture, "Block", {Anchor::Centre, {-170, 40}, {130, 130}}, palette::kAccent);
    Panel(s, &picture, "Bar", {Anchor::Centre, {120, -70}, {300, 46}}, palette::kBar);
    Panel(s, &picture, "Wall L", {Anchor::MiddleLeft, {0, 0}, {26, 360}}, palette::kTeal, ImageShape::Rect);
    Panel(s, &picture, "Wall R", {Anchor::MiddleRight, {0, 0}, {26, 360}}, palette::kTeal, ImageShape::Rect);
  } else {
    Panel(s, &picture, "Coin", {Anchor::Centre, {-150, 0}, {110, 110}}, palette::kGold, ImageShape::Circle);
    Panel(s, &picture, "Star", {Anchor::Centre, {0, 0}, {150, 150}}, palette::kStar, ImageShape::Star);
    Label(s, &picture, "Clock", {Anchor::Centre, {170, 0}, {200, 120}}, "12.3", 64, palette::kWhite,
          HorizontalAlign::Centre, true);
  }
  Text& title = Label(s, &g, headingName, {Anchor::TopCentre, {0, 400}, {760, 90}}, heading, 58, palette::kInk,
                      HorizontalAlign::Centre, true);
  Text& text = Label(s, &g, textName, {Anchor::TopCentre, {0, 500}, {740, 260}}, body, 42, palette::kMuted);
  Label(s, &g, name + " number", {Anchor::TopCentre, {0, 780}, {300, 60}}, std::to_string(page) + " / 3", 38,
        palette::kMuted);
  return {&title, &text};
}

// What the play scene's parts are built into and bound to.
struct Stage {
  GameManager& gm;
  StageLocal& local;
  PlayerCtrl& pc;
  localisation::SceneTexts& words;  // the words no text field carries, by row name
  Object& canvas;
  stage::PlayFeedback& feedback;
};

// The texts' starting values, which the labels show when no column applies: the English
// of the play scene's table, word for word.
void EnglishTexts(StageLocal& local) {
  local.stagename = "Paused";
  local.scorename = "Score";
  local.SoundOn = "Sound On";
  local.SoundOff = "Sound Off";
  local.Help = "How to Play";
  local.Menu = "Main Menu";
  local.Startagainname = "Restart";
  local.continuename = "Resume";
  local.Gamegiveup = "Leave this run?";
  local.GameExit = "Leave";
  local.Clearname = "Start over?";
  local.nextstagename = "Survive";
  local.Failedname = "Game Over";
  local.RETRY = "Play Again";
  local.Help1 = "Slide and Turn";
  local.Help2 = "Dodge";
  local.HelpString1 =
      "Your runner slides down the slope on a slant. Tap anywhere on the field to turn it the other way.";
  local.HelpString2 =
      "Crates, planks, pillars, boulders and beams rise from below, and bars sway from side to side. Touch one, or a "
      "wall, and the run is over.";
  local.HelpString3 =
      "Your score is the seconds you survive. Coins and stars can be picked up on the way, but only time counts. Beat "
      "your best!";
  local.Helpin = "How to Play";
  local.BestScore = "Best";
}

// The runner, with its two looks, and the point the camera follows.
struct Runner {
  PlayerCtrl& controller;
  Object& cameraTarget;
};
Runner MakeRunner(Scene& s, GameManager& gm) {
  Object& runner = Child(s, nullptr, "Player", {0, 0, 0});
  runner.tag = "Player";
  auto& pc = runner.AddComponent<PlayerCtrl>();
  auto& body = runner.AddComponent<Rigidbody2D>();
  body.bodyType = Rigidbody2D::Dynamic;
  body.gravityScale = 0.0f;  // the runner moves through its transform only
  runner.AddComponent<CircleCollider2D>().radius = kRunnerRadius;
  gm.Player = runner;
  Object& lookLeft = RunnerLook(s, runner, "PlayerLeftObj", -1.0f);
  Object& lookRight = RunnerLook(s, runner, "PlayerRightObj", 1.0f);
  pc.PlayerLeftObj = lookLeft;
  pc.PlayerRightObj = lookRight;
  lookRight.SetActive(false);
  return {pc, Child(s, &runner, "Camera target", {0, -kRunnerLead, 0})};
}

// The dead zone just above the view takes every hazard that reaches it and sends a new
// one up from a spawn point just below the view.
void DeadZone(Scene& s, Object& camera, const std::vector<Template>& templates) {
  Object& zone = Child(s, &camera, "DeadZone", {0, kViewHalfHeight + 2.5f, 0});
  zone.tag = "DeadZone";
  auto& zoneBox = zone.AddComponent<BoxCollider2D>();
  zoneBox.size = {30.0f, 2.0f};
  zoneBox.isTrigger = true;
  auto& dead = zone.AddComponent<stage::DeadZone>();
  dead.EnemyObj = templates;
  dead.EnemyPos.emplace_back("EnemyPos");  // entry 0 is never drawn
  constexpr std::array<float, 8> kSpawnDepth{1.6f, 3.0f, 2.2f, 3.8f, 1.9f, 3.4f, 2.6f, 4.2f};
  for (std::size_t i = 0; i < game::kSpawnX.size(); ++i) {
    Object& point = Child(s, &camera, "EnemyPos " + std::to_string(i + 1),
                          {game::kSpawnX[i], -kViewHalfHeight - kSpawnDepth[i], 0});
    dead.EnemyPos.push_back(point);
  }
}

void PauseButton(Scene& s, Stage& st) {
  Object& pause = MakeButton(s, &st.canvas, "Pause button", {Anchor::TopRight, {-40, 225}, {150, 150}}, palette::kGlass,
                             st.gm, "StopPannel", &GameManager::StopPannel, ImageShape::Circle)
                      .gameObject();
  for (float x : {-20.0f, 20.0f})
    Panel(s, &pause, "Pause bar", {Anchor::Centre, {x, 0}, {24, 70}}, palette::kWhite, ImageShape::RoundedRect, 8)
        .GetComponent<Image>()
        ->raycastTarget = false;
}

// Only the button for the other direction is on show; the runner swaps them.
// Each is a thumb's width (220 px) in its corner, drawn see-through.
void TurnButtons(Scene& s, Stage& st) {
  PlayerCtrl& pc = st.pc;
  Button& left =
      MakeButton(s, &st.canvas, "LeftButton", {Anchor::BottomLeft, {40, -60}, {220, 220}}, palette::kTurnFace, pc,
                 "OnMouseButtonLeft", &PlayerCtrl::OnMouseButtonLeft, ImageShape::Circle);
  KeepLeftToRight(left.gameObject());  // the runner's own left and right, in every language
  AddCaption(s, left, "", "<", 120);
  pc.LeftButton = left.gameObject();
  Button& right =
      MakeButton(s, &st.canvas, "RightButton", {Anchor::BottomRight, {-40, -60}, {220, 220}}, palette::kTurnFace, pc,
                 "OnMouseButtonRight", &PlayerCtrl::OnMouseButtonRight, ImageShape::Circle);
  KeepLeftToRight(right.gameObject());
  AddCaption(s, right, "", ">", 120);
  pc.RightButton = right.gameObject();
  for (const Ref<Object>* turn : {&pc.LeftButton, &pc.RightButton})
    st.words.Bind(Label(s, turn->get(), "Turn hint", {Anchor::BottomCentre, {0, -26}, {180, 40}}, "Turn", 28,
                        palette::kHint, HorizontalAlign::Centre, true),
                  "turn");
  // While the runner stands after a pause, the control on show says so, pulsing.
  auto& stand = s.CreateObject("StandHint").AddComponent<stage::StandHint>();
  Ref<Text>* hints[] = {&stand.leftHint, &stand.rightHint};
  const Ref<Object>* turns[] = {&pc.LeftButton, &pc.RightButton};
  // Above its control, moved in from the screen's edge so that it clears the field's wall,
  // with room for two lines where a language needs them.
  for (int i = 0; i < 2; ++i) {
    const float inward = i == 0 ? 100.0f : -100.0f;
    Text& hint =
        Label(s, turns[i]->get(), i == 0 ? "leftHint" : "rightHint", {Anchor::TopCentre, {inward, -100}, {340, 100}},
              "Tap to go", 46, palette::kWhite, HorizontalAlign::Centre, true);
    st.words.Bind(hint, "tap_to_go");
    hint.gameObject().SetActive(false);
    *hints[i] = hint;
  }
  pc.LeftButton->SetActive(false);

  // The whole field below the score turns the runner as a finger touches it, through the
  // control on show; the pause button and the panels lie outside it or over it.
  auto& pad = Group(s, &st.canvas, "TurnPad", {Anchor::TopLeft, {0, 420}, {UICanvas::kWidth, UICanvas::kHeight - 420}})
                  .AddComponent<stage::TurnPad>();
  pad.LeftButton = pc.LeftButton;
  pad.RightButton = pc.RightButton;
}

// What a run sounds and feels like: synthesised sounds, the sparks of a pickup, and the
// view that shakes on a hit.
stage::PlayFeedback& Feedback(Scene& s, Object& camera) {
  Object& o = s.CreateObject("PlayFeedback");
  auto& f = o.AddComponent<stage::PlayFeedback>();
  auto sound = [&](const char* name, SoundClip clip) -> SoundSource& {
    auto& source = Child(s, &o, name).AddComponent<SoundSource>();
    source.clip = clip;
    return source;
  };
  f.turnSound = sound("turnSound", SoundClip::Tone(660.0f, 0.045f, Waveform::Square, 0.18f));
  f.pickupSound = sound("pickupSound", SoundClip::Tone(1318.5f, 0.12f, Waveform::Sine, 0.45f));
  f.hitSound = sound("hitSound", SoundClip::Tone(70.0f, 0.3f, Waveform::Noise, 0.6f));
  f.cardSound = sound("cardSound", SoundClip::Tone(196.0f, 0.5f, Waveform::Triangle, 0.55f));
  f.burst = game::PickupBurst();
  f.view = camera;
  return f;
}

// The flash of a hit: the whole canvas, clear until then, never in the pointer's way.
void HitFlash(Scene& s, Stage& st) {
  Object& flash = Panel(s, &st.canvas, "flash", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                        {255, 255, 255, 0}, ImageShape::Rect);
  auto& image = *flash.GetComponent<Image>();
  image.raycastTarget = false;
  st.feedback.flash = image;
}

// Game over: drawn under the pause panel, which the back key can still open over it.
// The card sits low and nothing dims the field, so the runner (in the upper part of
// the view) and whatever hit it stay in sight above the card.
void GameOverPanel(Scene& s, Stage& st) {
  StageLocal& local = st.local;
  Object* card = nullptr;
  Object& panel = ModalPanel(s, &st.canvas, "gameoverPannel", {860, 940}, card);
  panel.GetComponent<Image>()->color = palette::kGameOverShade;
  auto& cardBox = *card->GetComponent<RectTransform>();
  cardBox.anchor = Anchor::BottomCentre;
  cardBox.anchoredPosition = {0, -50};
  local.FailednameText = CardTitle(s, *card, "FailednameText", local.Failedname, 36);
  Button& scoreCard = MakeButton(s, card, "Score card", {Anchor::TopCentre, {0, 160}, {700, 270}}, palette::kNight,
                                 st.gm, "CardButtonClick", &GameManager::CardButtonClick, ImageShape::RoundedRect, 36);
  local.scorenameText = Label(s, &scoreCard.gameObject(), "scorenameText", {Anchor::TopCentre, {0, 24}, {600, 56}},
                              local.scorename, 40, palette::kMuted, HorizontalAlign::Centre, true);
  st.gm.GameOverScoreText =
      Label(s, &scoreCard.gameObject(), "GameOverScoreText", {Anchor::TopCentre, {0, 80}, {600, 170}}, "0", 140,
            palette::kWhite, HorizontalAlign::Centre, true);
  local.BestScoreText = Label(s, card, "BestScoreText", {Anchor::TopCentre, {-150, 460}, {260, 90}}, local.BestScore,
                              46, palette::kMuted, HorizontalAlign::Right, true);
  st.gm.GameOverBestScoreText = Label(s, card, "GameOverBestScoreText", {Anchor::TopCentre, {170, 445}, {300, 120}},
                                      "0", 96, palette::kAccent, HorizontalAlign::Left, true);
  local.RETRYText = AddCaption(s,
                               MakeButton(s, card, "Restart", {Anchor::TopCentre, {0, 590}, {640, 150}},
                                          palette::kAccent, st.gm, "ReStartButton", &GameManager::ReStartButton),
                               "RETRYText", local.RETRY, 60, palette::kWhite, 40);
  local.MenuText1 = AddCaption(s,
                               MakeButton(s, card, "Menu", {Anchor::TopCentre, {0, 770}, {640, 120}}, palette::kInk,
                                          st.gm, "MainScnen", &GameManager::MainScnen),
                               "MenuText1", local.Menu, 52, palette::kWhite, 40);
  // A run that beat the best stored before it says so on a ribbon across the card's top edge.
  Object& badge = Panel(s, card, "newBestBadge", {Anchor::TopCentre, {0, -36}, {400, 72}}, palette::kGold,
                        ImageShape::RoundedRect, 36);
  badge.GetComponent<Image>()->raycastTarget = false;
  st.words.Bind(Label(s, &badge, "New best text", {Anchor::Centre, {0, 0}, {370, 64}}, "New Best!", 42, palette::kInk,
                      HorizontalAlign::Centre, true),
                "new_best");
  badge.SetActive(false);
  st.feedback.newBestBadge = badge;
  // The card comes up once the hit has been felt.
  st.feedback.card = *card;
  panel.SetActive(false);
  st.gm.gameoverPannel = panel;
  // Its texts' images are made room for with the scene, so the frame it shows makes nothing.
  if (UISystem* ui = s.runtime().GetSystem<UISystem>()) ui->ReserveAhead(panel);
}

// Pause: resume, help, restart, menu and the sound switch.
void PausePanel(Scene& s, Stage& st) {
  StageLocal& local = st.local;
  Object* card = nullptr;
  Object& panel = ModalPanel(s, &st.canvas, "StopObj", {860, 1160}, card);
  local.stagenameText = CardTitle(s, *card, "stagenameText", local.stagename);
  local.continuenameText = AddCaption(s,
                                      MakeButton(s, card, "Resume", {Anchor::TopCentre, {0, 210}, {640, 150}},
                                                 palette::kAccent, st.gm, "SopPannelExit", &GameManager::SopPannelExit),
                                      "continuenameText", local.continuename, 60, palette::kWhite, 40);
  local.HelpText = AddCaption(s,
                              MakeButton(s, card, "Help", {Anchor::TopCentre, {0, 390}, {640, 130}}, palette::kTeal,
                                         st.gm, "HelpButton", &GameManager::HelpButton),
                              "HelpText", local.Help, 52, palette::kWhite, 40);
  local.StartagainnameText =
      AddCaption(s,
                 MakeButton(s, card, "Restart", {Anchor::TopCentre, {0, 550}, {640, 130}}, palette::kInk, st.gm,
                            "MainRestartBtn", &GameManager::MainRestartBtn),
                 "StartagainnameText", local.Startagainname, 52, palette::kWhite, 40);
  local.MenuText = AddCaption(s,
                              MakeButton(s, card, "Menu", {Anchor::TopCentre, {0, 710}, {640, 130}}, palette::kInk,
                                         st.gm, "MainMenuBtn", &GameManager::MainMenuBtn),
                              "MenuText", local.Menu, 52, palette::kWhite, 40);
  local.SoundOnText = AddCaption(s,
                                 MakeButton(s, card, "SoundOffObj", {Anchor::TopCentre, {0, 900}, {640, 130}},
                                            palette::kTeal, st.gm, "SoundOffButton", &GameManager::SoundOffButton),
                                 "SoundOnText", local.SoundOn, 52, palette::kWhite, 40);
  st.gm.SoundOffObj = local.SoundOnText->gameObject().parent();
  local.SoundOffText = AddCaption(s,
                                  MakeButton(s, card, "SoundOnObj", {Anchor::TopCentre, {0, 900}, {640, 130}},
                                             palette::kMuted, st.gm, "SoundOnButton", &GameManager::SoundOnButton),
                                  "SoundOffText", local.SoundOff, 52, palette::kWhite, 40);
  st.gm.SoundOnObj = local.SoundOffText->gameObject().parent();
  panel.SetActive(false);
  st.gm.StopObj = panel;
}

// Help: three pages, turned with the arrows either way round.
void HelpPanel(Scene& s, Stage& st) {
  StageLocal& local = st.local;
  GameManager& gm = st.gm;
  Object* card = nullptr;
  Object& panel = ModalPanel(s, &st.canvas, "HelpObj", {900, 1340}, card);
  local.HelpinText = CardTitle(s, *card, "HelpinText", local.Helpin, 50);
  const HelpTexts page1 =
      HelpPage(s, *card, "HelpImg1", "HelpText1", local.Help1, "MenuHelpText1", local.HelpString1, 1);
  const HelpTexts page2 =
      HelpPage(s, *card, "HelpImg2", "HelpText2", local.Help2, "MenuHelpText2", local.HelpString2, 2);
  const HelpTexts page3 =
      HelpPage(s, *card, "HelpImg3", "nextstagenameText", local.nextstagename, "MenuHelpText3", local.HelpString3, 3);
  local.HelpText1 = page1.heading;
  local.MenuHelpText1 = page1.body;
  local.HelpText2 = page2.heading;
  local.MenuHelpText2 = page2.body;
  local.nextstagenameText = page3.heading;
  local.MenuHelpText3 = page3.body;
  gm.HelpImg1 = page1.body->gameObject().parent();
  gm.HelpImg2 = page2.body->gameObject().parent();
  gm.HelpImg3 = page3.body->gameObject().parent();
  gm.HelpImg2->SetActive(false);
  gm.HelpImg3->SetActive(false);
  // Back at the start of the row, on at its end: on a mirrored canvas "on" sits on the left
  // and points left.
  ArrowIcon(s,
            MakeButton(s, card, "Previous page", {Anchor::BottomLeft, {50, -50}, {160, 140}}, palette::kTeal, gm,
                       "LeftHelpBtn", &GameManager::LeftHelpBtn)
                .gameObject(),
            64, palette::kWhite, false);
  CrossIcon(s,
            MakeButton(s, card, "Close", {Anchor::BottomCentre, {0, -50}, {380, 140}}, palette::kInk, gm,
                       "HelpButtonExit", &GameManager::HelpButtonExit)
                .gameObject(),
            72, palette::kWhite);
  ArrowIcon(s,
            MakeButton(s, card, "Next page", {Anchor::BottomRight, {-50, -50}, {160, 140}}, palette::kTeal, gm,
                       "RightHelpBtn", &GameManager::RightHelpBtn)
                .gameObject(),
            64, palette::kWhite, true);
  panel.SetActive(false);
  gm.HelpObj = panel;
}

// Leaving for the menu: the question and the way out are words; going back is a cross.
void LeaveConfirmation(Scene& s, Stage& st) {
  Object* panel = nullptr;
  Object& card =
      Confirmation(s, st.canvas, "MainMenuObj", panel, &GameManager::MainMenuBtnExit, "MainMenuBtnExit", st.gm);
  st.local.GamegiveupText = ConfirmationQuestion(s, card, "GamegiveupText", st.local.Gamegiveup);
  st.local.GameExitText =
      AddCaption(s,
                 MakeButton(s, &card, "MainMenuObj yes", {Anchor::BottomRight, {-60, -60}, {340, 150}},
                            palette::kAccent, st.gm, "MainScnen", &GameManager::MainScnen),
                 "GameExitText", st.local.GameExit, 52, palette::kWhite, 40);
  st.gm.MainMenuObj = panel;
}

// Starting over: the question over a cross and a tick.
void RestartConfirmation(Scene& s, Stage& st) {
  Object* panel = nullptr;
  Object& card = Confirmation(s, st.canvas, "MainRestartObj", panel, &GameManager::MainRestartBtnExit,
                              "MainRestartBtnExit", st.gm);
  st.local.ClearnameText = ConfirmationQuestion(s, card, "ClearnameText", st.local.Clearname);
  TickIcon(s,
           MakeButton(s, &card, "MainRestartObj yes", {Anchor::BottomRight, {-60, -60}, {340, 150}}, palette::kAccent,
                      st.gm, "GameReStart", &GameManager::GameReStart)
               .gameObject(),
           84, palette::kWhite);
  st.gm.MainRestartObj = panel;
}

}  // namespace

void BuildGameScene(Scene& s) {
  const std::vector<Template> templates = game::HazardTemplates();

  // The stage manager first, then the runner and the camera: each frame the runner moves
  // before the camera follows it.
  Object& managerObject = s.CreateObject("GameManager");
  auto& gm = managerObject.AddComponent<GameManager>();
  gm.SoundCheck = 1;  // sound on until the player switches it off
  managerObject.AddComponent<stage::PauseOnBackground>();
  // Later hazards rise faster, gently, to a cap.
  auto& pace = s.CreateObject("PaceRamp").AddComponent<stage::PaceRamp>();
  pace.maxFactor = 1.3f;
  pace.rampSeconds = 90.0f;

  auto& local = s.CreateObject("StageLocal").AddComponent<StageLocal>();
  EnglishTexts(local);

  const Runner runner = MakeRunner(s, gm);

  Camera& camera = AddSceneBasics(s, palette::kSky);
  Object& cameraObject = camera.gameObject();
  cameraObject.localPosition = {0, -kRunnerLead, 0};
  camera.orthographicSize = kViewHalfHeight;
  cameraObject.AddComponent<stage::CameraFollow>().target = runner.cameraTarget;
  // The banner holder: the one made by the menu carries on and this copy removes itself;
  // when a run starts straight in the play scene, this one is the holder.
  s.CreateObject("AdmobTop").AddComponent<app::AdmobTop>();

  Wall(s, cameraObject, "Left wall", -1.0f);
  Wall(s, cameraObject, "Right wall", 1.0f);
  DeadZone(s, cameraObject, templates);
  Backdrop(s, cameraObject);
  game::FirstHazards(s, templates);

  // The canvas. The top 200 pixels stay clear for the banner advert.
  Object& canvas = Group(s, nullptr, "Canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}});
  FollowReadingDirection(s, canvas);
  runner.controller.socreText = Label(s, &canvas, "socreText", {Anchor::TopCentre, {0, 215}, {600, 140}}, "0.0", 120,
                                      palette::kWhite, HorizontalAlign::Centre, true);
  // The play scene's words that no text field carries, by their rows' names.
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "localgameplay";
  words.Bind(Label(s, &canvas, "Score caption", {Anchor::TopCentre, {0, 350}, {400, 50}}, "Seconds", 34,
                   palette::kMuted, HorizontalAlign::Centre, true),
             "seconds");

  Stage st{gm, local, runner.controller, words, canvas, Feedback(s, cameraObject)};
  PauseButton(s, st);
  TurnButtons(s, st);
  HitFlash(s, st);
  GameOverPanel(s, st);
  PausePanel(s, st);
  HelpPanel(s, st);
  LeaveConfirmation(s, st);
  RestartConfirmation(s, st);

  for (Ref<Text>* label :
       {&local.stagenameText,     &local.scorenameText,  &local.SoundOnText,   &local.SoundOffText,
        &local.HelpText,          &local.MenuText,       &local.MenuText1,     &local.StartagainnameText,
        &local.continuenameText,  &local.GamegiveupText, &local.GameExitText,  &local.ClearnameText,
        &local.nextstagenameText, &local.FailednameText, &local.RETRYText,     &local.HelpText1,
        &local.HelpText2,         &local.HelpinText,     &local.BestScoreText, &local.MenuHelpText1,
        &local.MenuHelpText2,     &local.MenuHelpText3})
    SetTranslatedFontFloor(**label);
  for (auto& b : words.labels) SetTranslatedFontFloor(*b.label);
}

}  // namespace slant::scenes
