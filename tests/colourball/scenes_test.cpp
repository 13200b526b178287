// The two scenes that place the colour-match pieces, played through their real controls:
// "ColorScene" (tap to jump, the dead zone, the game-over panel, play again) and
// "JumpScene" (the field, bounces, the hold buttons, dragging, falling out, play again).
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "colourball/BounceRun.h"
#include "colourball/FieldRecycle.h"
#include "colourball/GameOverWatch.h"
#include "colourball/Platform.h"
#include "colourball/PlatformPrefab.h"
#include "colourball/Player.h"
#include "colourball/StarCtrl.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "scenes/colour/Obstacles.h"

namespace slant::colourball {
namespace {

constexpr Vec2 kMiddle{540, 1100};
constexpr Vec2 kLeftButton{165, 1735};
constexpr Vec2 kRightButton{915, 1735};

int CountNamed(const Runtime& rt, const std::string& name) {
  int n = 0;
  for (Object* o : rt.roots())
    if (!o->destroyPending() && o->name() == name) ++n;
  return n;
}

class Scenes : public ::testing::Test {
 protected:
  void Boot(const char* scene) {
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene("ColorScene", scenes::BuildColorScene);
    t.AddScene("JumpScene", scenes::BuildJumpScene);
    t.AddScene("JoystickScene", scenes::BuildJoystickScene);
    Time::timeScale = 0.0f;  // as a finished game elsewhere leaves it
    t.Boot(scene);
    t.Step();
  }
  Object& Named(const char* name) {
    Object* o = t.runtime.Find(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  TestRuntime t;
};

TEST_F(Scenes, ColorSceneNamesItsPiecesAfterTheBallsFields) {
  Boot("ColorScene");
  Player& ball = *Named("Player").GetComponent<Player>();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(ball.GameStartZone->name(), "GameStartZone");
  EXPECT_EQ(ball.StartPointObj->name(), "StartPointObj");
  EXPECT_EQ(ball.PlayerUpPos->name(), "PlayerUpPos");
  EXPECT_EQ(ball.scoreText->gameObject().name(), "scoreText");
  EXPECT_EQ(ball.GameOverScoreText->gameObject().name(), "GameOverScoreText");
  EXPECT_EQ(ball.GameOverBestScoreText->gameObject().name(), "GameOverBestScoreText");
  EXPECT_EQ(ball.ColorChangerSound->gameObject().name(), "ColorChangerSound");
  EXPECT_EQ(ball.GameStartZone->tag, ball.currentColor);
  EXPECT_EQ(Named("DeadZone").tag, "DeadZone");
  EXPECT_EQ(CountNamed(t.runtime, "Colors1"), 1);
  EXPECT_NE(t.runtime.Find("AdmobTop"), nullptr);
  EXPECT_NE(t.runtime.Find("Sound Switch Mute"), nullptr);
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(ball.ColorsTemplate(n)) << n;
}

// Every template: its pieces are triggers tagged with a colour and drawn in that colour,
// all four colours are there, one changer sits above everything else, and a star.
TEST_F(Scenes, EveryObstacleTemplateIsMadeOfColouredTriggersWithAChangerAboveIt) {
  Boot("ColorScene");
  const auto templates = scenes::colour::ObstacleTemplates();
  for (std::size_t i = 0; i < templates.size(); ++i) {
    SCOPED_TRACE(templates[i].name);
    Object& root = *t.runtime.Instantiate(templates[i], {0, 100.0f + 20.0f * static_cast<float>(i), 0});
    int pieces[4] = {}, changers = 0, stars = 0;
    float highestPiece = -1e9f, changerY = 0;
    std::vector<Object*> todo{&root};
    while (!todo.empty()) {
      Object* o = todo.back();
      todo.pop_back();
      for (Object* c : o->children()) todo.push_back(c);
      if (o->GetComponent<StarCtrl>()) ++stars;
      Collider2D* col = o->GetComponent<Collider2D>();
      if (!col) continue;
      EXPECT_TRUE(col->isTrigger) << o->name();
      if (o->tag == "ColorChanger") {
        ++changers;
        changerY = o->position().y;
        continue;
      }
      for (int k = 0; k < 4; ++k)
        if (o->tag == scenes::colour::kColourNames[static_cast<std::size_t>(k)]) {
          ++pieces[k];
          EXPECT_EQ(o->GetComponent<Sprite>()->color, scenes::colour::kColours[static_cast<std::size_t>(k)]);
          highestPiece = std::max(highestPiece, o->position().y);
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(pieces[k], 0) << scenes::colour::kColourNames[static_cast<std::size_t>(k)];
    EXPECT_EQ(changers, 1);
    EXPECT_EQ(stars, 1);
    EXPECT_GT(changerY, highestPiece + 0.5f);
  }
}

// One tap: the ball jumps, leaves its zone for good and the hint goes. With no more taps
// it falls out of the view into the dead zone: the game-over panel shows, time freezes,
// "score" is 0; Play again starts afresh.
TEST_F(Scenes, ColorSceneATapStartsAndFallingIntoTheDeadZoneEndsTheGame) {
  Boot("ColorScene");
  Player& ball = *Named("Player").GetComponent<Player>();
  const float startY = ball.gameObject().position().y;
  t.Tap(kMiddle);
  t.Step();
  EXPECT_GT(ball.rb->velocity().y, 5.0f);
  EXPECT_TRUE(ball.Collider2dObj->isTrigger);
  EXPECT_EQ(t.runtime.Find("StartPointObj"), nullptr) << "the hint is hidden";
  t.RunFor(0.3f);
  EXPECT_GT(ball.gameObject().position().y, startY + 1.0f);
  EXPECT_EQ(t.runtime.Find("gameoverPannel"), nullptr);
  t.RunFor(3.0f);
  ASSERT_NE(t.runtime.Find("gameoverPannel"), nullptr);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(ball.GameOverScoreText->text, "0");
  EXPECT_EQ(t.prefs.GetInt(app::kScore, -1), 0);
  EXPECT_TRUE(t.Press("ReStartButton"));
  t.Step(2);
  EXPECT_EQ(t.runtime.activeSceneName(), "ColorScene");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(t.runtime.Find("gameoverPannel"), nullptr);
  EXPECT_NE(t.runtime.Find("StartPointObj"), nullptr);
}

TEST_F(Scenes, JumpSceneLaysTwoHundredOneWayBouncePlatformsBeforeTheFirstFrame) {
  Boot("JumpScene");
  int platforms = 0;
  for (Object* o : t.runtime.roots())
    if (o->name() == "Platform") {
      ++platforms;
      EXPECT_TRUE(o->GetComponent<BoxCollider2D>()->oneWay);
      EXPECT_NE(o->GetComponent<Platform>(), nullptr);
    }
  EXPECT_EQ(platforms, 200);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_NE(t.runtime.Find("AdmobTop"), nullptr);
}

TEST_F(Scenes, JumpSceneTheBallBouncesAndIsSteeredByTheButtonsAndByDragging) {
  Boot("JumpScene");
  Object& ball = Named("Player");
  t.RunFor(1.0f);
  EXPECT_GT(ball.GetComponent<Rigidbody2D>()->velocity().y, -20.0f);
  float highest = -100;
  for (int i = 0; i < 60; ++i) {
    t.Step();
    highest = std::max(highest, ball.position().y);
  }
  EXPECT_GT(highest, 0.0f) << "it bounced off the floor";

  for (const auto& [button, sign] : {std::pair{kRightButton, 1.0f}, std::pair{kLeftButton, -1.0f}}) {
    const float x = ball.position().x;
    t.runtime.input().QueuePointer({PointerEvent::Kind::Down, button});
    t.Step(12);
    EXPECT_GT(sign * (ball.position().x - x), 0.8f);
    t.runtime.input().QueuePointer({PointerEvent::Kind::Up, button});
    t.Step();
    const float held = ball.position().x;
    t.Step(10);
    EXPECT_NEAR(ball.position().x, held, 0.2f) << "released, it stops";
  }

  const float x = ball.position().x;
  t.runtime.input().QueuePointer({PointerEvent::Kind::Down, {540, 900}});
  t.Step();
  t.runtime.input().QueuePointer({PointerEvent::Kind::Drag, {540 - 200, 900}});
  t.Step(30);
  EXPECT_NEAR(ball.position().x, std::max(x - 200 * 9.0f / 1080.0f, -3.6f), 0.1f);
  t.runtime.input().QueuePointer({PointerEvent::Kind::Up, {340, 900}});
  t.Step();
}

TEST_F(Scenes, JumpSceneFallingOutOfTheViewEndsTheGameAndItStartsAgain) {
  Boot("JumpScene");
  t.RunFor(0.5f);
  BounceRun& run = *Named("BounceRun").GetComponent<BounceRun>();
  Object& ball = Named("Player");
  ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  ball.SetPosition({5.0f, -30.0f, 0});  // beside the floor, far below the view
  t.Step(2);
  EXPECT_TRUE(run.gameOver());
  ASSERT_NE(t.runtime.Find("gameoverPannel"), nullptr);
  EXPECT_EQ(Named("GameOverHeightText").GetComponent<Text>()->text, std::to_string(run.height()));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(t.Press("ReStartButton"));
  t.Step(2);
  EXPECT_EQ(t.runtime.activeSceneName(), "JumpScene");
  EXPECT_FALSE(Named("BounceRun").GetComponent<BounceRun>()->gameOver());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// Laid out below the banner: the first colour wheel shows under the band at the top of the
// screen (the banner, then the score), nothing of the world shows through the band, and
// the game-over card hangs above the ball, so the ball and what it hit stay in sight.
TEST_F(Scenes, ColorSceneShowsTheWheelBelowTheBannerAndTheCardAboveTheHit) {
  Boot("ColorScene");
  const Camera& camera = *Named("Main Camera").GetComponent<Camera>();
  const auto screenY = [&](float worldY) {
    const float perUnit = UICanvas::kHeight / (2 * camera.orthographicSize);
    return 0.5f * UICanvas::kHeight - (worldY - camera.transform().position().y) * perUnit;
  };
  const Rect band = Named("Score band").GetComponent<RectTransform>()->CanvasRect();
  EXPECT_EQ(band.y, 0.0f);
  EXPECT_GE(band.h, 200.0f + 100.0f) << "the banner's 200 pixels and the score";
  EXPECT_EQ(Named("Score band").GetComponent<Image>()->color.a, 255) << "the world does not show through";
  const Rect score = Named("scoreText").GetComponent<RectTransform>()->CanvasRect();
  EXPECT_GE(score.y, 200.0f);
  EXPECT_LE(score.y + score.h, band.h);

  const Object& wheel = Named("ColorChanger");
  const float wheelTop = screenY(wheel.position().y + scenes::colour::kChangerRadius);
  EXPECT_GT(wheelTop, band.h) << "the first wheel shows below the band";
  EXPECT_LT(screenY(wheel.position().y), UICanvas::kHeight);
  EXPECT_GT(screenY(Named("Player").position().y), wheelTop);

  // Tap into the first ring until the ball hits a part of another colour.
  Object& ball = Named("Player");
  const GameOverWatch& watch = *Named("GameOverWatch").GetComponent<GameOverWatch>();
  for (int i = 0; i < 40 && !watch.gameOver(); ++i) {
    t.Tap(kMiddle);
    t.Step(17);
  }
  ASSERT_TRUE(watch.gameOver());
  const Rect card = Named("gameoverPannel card").GetComponent<RectTransform>()->CanvasRect();
  EXPECT_GE(card.y, band.h);
  const float ballTop = screenY(ball.position().y + ball.GetComponent<CircleCollider2D>()->radius);
  EXPECT_LT(card.y + card.h + 40.0f, ballTop) << "the card covers the ball or what it hit";
  EXPECT_LT(ballTop, UICanvas::kHeight) << "the ball is in the view";
  EXPECT_EQ(Named("gameoverPannel").GetComponent<Image>()->color.a, 0) << "nothing dims the field";
}

// The bounce game's height sits in a band under the banner that no platform shows through.
TEST_F(Scenes, JumpSceneShowsTheHeightOnABandNoPlatformPassesBehind) {
  Boot("JumpScene");
  const Rect band = Named("Height band").GetComponent<RectTransform>()->CanvasRect();
  EXPECT_EQ(band.y, 0.0f);
  EXPECT_EQ(Named("Height band").GetComponent<Image>()->color.a, 255);
  const Rect height = Named("heightText").GetComponent<RectTransform>()->CanvasRect();
  EXPECT_GE(height.y, 200.0f) << "below the banner";
  EXPECT_LE(height.y + height.h, band.y + band.h);
}

// In Arabic the colour ball's card reads from the right: the best label, then its number to
// its left; in English the other way round.
TEST(ColorSceneCard, TheBestRowReadsFromTheRightInArabic) {
  for (const auto& [language, rightToLeft] : {std::pair{1, false}, std::pair{4, true}}) {
    SCOPED_TRACE(language);
    TestRuntime t;
    t.AddScene("ColorScene", scenes::BuildColorScene);
    t.prefs.SetInt(app::kLanguageStats, language);
    t.Boot("ColorScene");
    t.Step();
    t.runtime.FindObjectOfType<GameOverWatch>()->gameoverPannel->SetActive(true);
    const auto rect = [&](const char* name) {
      return t.runtime.Find(name)->GetComponent<RectTransform>()->CanvasRect();
    };
    EXPECT_EQ(rect("Best label").x > rect("GameOverBestScoreText").x, rightToLeft);
  }
}

// Both cards offer the menu beside another go, and on Android the back key leaves each of
// the three scenes for the menu: in play, and from the card.
TEST_F(Scenes, EveryCardHasTheMenuAndTheBackKeyLeavesEachScene) {
  Boot(app::kMainScene);
  struct Case {
    const char* scene;
    bool onCard;
  };
  for (const Case& c : {Case{"ColorScene", false}, Case{"ColorScene", true}, Case{"JumpScene", false},
                        Case{"JumpScene", true}, Case{"JoystickScene", false}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.onCard ? " card" : " play"));
    t.platform.android = false;
    t.runtime.LoadScene(c.scene);
    t.Step(2);
    ASSERT_EQ(t.runtime.activeSceneName(), c.scene);
    if (c.onCard) {
      Object& ball = Named("Player");
      if (std::string(c.scene) == "ColorScene") {
        t.Tap(kMiddle);
        t.Step();
        ball.SetPosition(Named("DeadZone").position());  // into the dead zone under the view
      } else {
        ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        ball.SetPosition({5.0f, -30.0f, 0});
      }
      t.Step(3);
      ASSERT_NE(t.runtime.Find("gameoverPannel"), nullptr) << "the card shows";
      EXPECT_NE(FindButton(t.runtime, "ReStartButton"), nullptr);
      EXPECT_NE(FindButton(t.runtime, "MainScnen"), nullptr);
    }
    t.ReleaseBack();
    EXPECT_EQ(t.runtime.activeSceneName(), c.scene) << "the back key is Android's";
    t.platform.android = true;
    t.ReleaseBack();
    t.Step();
    EXPECT_EQ(t.runtime.activeSceneName(), app::kMainScene);
  }
}

// The field never runs out: platforms left far below the view move up above the highest
// one, a step from [minY, maxY] above it and x within the strip, the lowest first, and
// none moves while it could be in sight.
TEST(FieldRecycle, PlatformsFarBelowTheViewMoveUpAboveTheHighest) {
  TestRuntime t;
  Object* view = nullptr;
  FieldRecycle* recycle = nullptr;
  t.AddScene("S", [&](Scene& s) {
    view = &s.CreateObject("view");
    for (int i = 1; i <= 6; ++i) {
      Object& p = s.CreateObject("Platform");
      p.localPosition = {0, static_cast<float>(7 - i), 0};  // laid out of height order
      p.AddComponent<PlatformPrefab>();
    }
    s.CreateObject("Floor");  // no PlatformPrefab: not part of the field
    recycle = &s.CreateObject("FieldRecycle").AddComponent<FieldRecycle>();
    recycle->view = *view;
    recycle->below = 3.0f;
    recycle->levelwidth = 2.0f;
    recycle->minY = 0.5f;
    recycle->maxY = 1.0f;
  });
  t.Boot("S");
  t.Step();
  EXPECT_EQ(recycle->recycled(), 0);
  EXPECT_FLOAT_EQ(recycle->top(), 6.0f);

  view->SetPosition({0, 5.5f, 0});  // the line is at 2.5: platforms 1 and 2 go
  t.Step();
  EXPECT_EQ(recycle->recycled(), 2);
  std::vector<float> heights;
  for (Object* o : t.runtime.roots())
    if (o->name() == "Platform") {
      heights.push_back(o->position().y);
      EXPECT_LE(std::fabs(o->position().x), 2.0f);
    }
  std::sort(heights.begin(), heights.end());
  ASSERT_EQ(heights.size(), 6u);
  EXPECT_FLOAT_EQ(heights[0], 3.0f);
  for (std::size_t i = 4; i < 6; ++i) {
    EXPECT_GE(heights[i] - heights[i - 1], 0.5f - 1e-5f);
    EXPECT_LE(heights[i] - heights[i - 1], 1.0f + 1e-5f);
  }
  EXPECT_FLOAT_EQ(recycle->top(), heights.back());

  // Far past the whole field in one frame: every platform moves once, above the line.
  view->SetPosition({0, 100.0f, 0});
  t.Step();
  EXPECT_EQ(recycle->recycled(), 2 + 6);
  t.Step();
  EXPECT_GT(recycle->recycled(), 8) << "the rest next frame";
  EXPECT_EQ(t.runtime.Find("Floor")->position().y, 0.0f);
}

// On the real scene: a climb far past the 200 laid platforms still finds platforms above.
TEST_F(Scenes, JumpSceneTheFieldGoesOnPastItsTwoHundredPlatforms) {
  Boot("JumpScene");
  Object& camera = Named("Main Camera");
  for (float y = 10; y <= 600; y += 10) {
    camera.SetPosition({0, y, 0});
    t.Step();
    int ahead = 0;
    for (Object* o : t.runtime.roots())
      if (o->name() == "Platform" && o->position().y > y && o->position().y < y + 12.0f) ++ahead;
    ASSERT_GT(ahead, 4) << "at " << y;
  }
}

}  // namespace
}  // namespace slant::colourball
