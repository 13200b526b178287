// The colour ball: set-up, the colour changer's six steps, the trigger's three branches,
// the game-over records, the start zone, jumps, and templates left unassigned.
#include "colourball/Player.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "app/AppFrame.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"

namespace slant::colourball {
namespace {

// Index k pairs a tint here with its name in kNames; Boot hands the tints to the player in this
// same order, so reordering one means reordering all three.
constexpr Color kTints[4] = {{0, 255, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}, {255, 100, 150, 255}};
constexpr const char* kNames[4] = {"Cyan", "Yellow", "Magenta", "Pink"};

// Copies of template i are named "Colors<i> copy".
Template Numbered(int i) {
  // The " copy" ending is what CountCopies searches for. The lambda captures the name by value,
  // because the template is used long after this function returns.
  const std::string name = "Colors" + std::to_string(i) + " copy";
  return Template{name, [name](Scene& s) -> Object& { return s.CreateObject(name); }};
}

// Objects already waiting to be destroyed are left out, so the count is of copies that stay.
int CountCopies(const Runtime& rt) {
  int n = 0;
  for (Object* o : rt.roots())
    if (!o->destroyPending() && o->name().find(" copy") != std::string::npos) ++n;
  return n;
}

class Ball : public ::testing::Test {
 protected:
  // The ball at the origin, weightless, on its start zone, with every reference assigned;
  // `templates` false leaves the ten templates unassigned.
  void Boot(bool templates = true, int leaveOut = 0) {
    // The audio system joins the runtime before Boot, so it is there when the player first plays a
    // sound; PlayingSounds reads its count.
    t.runtime.AddSystem<AudioSystem>(AudioSystem::Config{"dummy", 44100});
    t.AddScene("Ball", [this, templates, leaveOut](Scene& s) {
      Object& ball = s.CreateObject("Player");
      ball.tag = "Player";
      auto& body = ball.AddComponent<Rigidbody2D>();
      body.gravityScale = 0.0f;
      ball.AddComponent<CircleCollider2D>().radius = 0.25f;
      auto& sprite = ball.AddComponent<Sprite>();
      player = &ball.AddComponent<Player>();
      player->rb = body;
      player->sr = sprite;
      player->colorCyan = kTints[0];
      player->colorYellow = kTints[1];
      player->colorMagenta = kTints[2];
      player->colorPink = kTints[3];
      zone = &s.CreateObject("GameStartZone");
      // The zone's top is at -0.45 + 0.2 = -0.25, exactly the ball's radius below the origin, so
      // the ball starts out resting on it without a drop or an overlap.
      zone->localPosition = {0, -0.45f, 0};
      zone->AddComponent<BoxCollider2D>().size = {2, 0.4f};
      player->GameStartZone = *zone;
      player->StartPointObj = s.CreateObject("StartPointObj");
      for (Ref<Text>* label : {&player->scoreText, &player->GameOverScoreText, &player->GameOverBestScoreText})
        *label = s.CreateObject(label->name()).AddComponent<Text>();
      Object& up = s.CreateObject("PlayerUpPos");
      // Off the ball's vertical path, so a copy placed at the ball's position instead of here
      // would be noticed.
      up.localPosition = {1, 7, 0};
      player->PlayerUpPos = up;
      if (templates) {
        // The position in this array is the drawn number minus one. leaveOut counts from 1 like
        // the field names, so its default of 0 matches no slot and all ten are filled.
        Template* slots[] = {&player->Colors1, &player->Colors2, &player->Colors3, &player->Colors4, &player->Colors5,
                             &player->Colors6, &player->Colors7, &player->Colors8, &player->Colors9, &player->Colors10};
        for (int i = 0; i < 10; ++i)
          if (i + 1 != leaveOut) *slots[i] = Numbered(i + 1);
      }
      auto& sound = s.CreateObject("ColorChangerSound").AddComponent<SoundSource>();
      sound.clip = SoundClip::Tone(880, 2.0f);
      player->ColorChangerSound = sound;
    });
    t.Boot("Ball");
    // One frame runs before any test body, so the player's set-up has already picked a colour and
    // tagged the zone.
    t.Step();
  }

  // A trigger at `position` carrying `tag`.
  Collider2D& Trigger(const std::string& tag, Vec3 position = {0, 50, 0}) {
    // The object is named after its tag, which lets a test look it up with Find. The default
    // position, 50 units up, keeps it out of the ball's reach for tests that call OnTriggerEnter2D
    // themselves.
    Object& o = t.runtime.CreateObject(tag.empty() ? "untagged" : tag);
    o.tag = tag;
    o.localPosition = position;
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = 0.3f;
    c.isTrigger = true;
    return c;
  }

  int PlayingSounds() { return AudioSystem::Of(t.runtime)->playingCount(); }
  // A finished game is recognised by its score label: the label starts out empty and GameOver
  // writes a number into it, even for a score of 0.
  bool Over() const { return !player->GameOverScoreText->text.empty(); }

  TestRuntime t;
  Player* player = nullptr;
  Object* zone = nullptr;
};

TEST_F(Ball, SetUpWearsAColourFromTheTableAndTagsTheStartZoneWithIt) {
  Boot();
  EXPECT_EQ(Player::instance.get(), player);
  // Boot never assigns Collider2dObj, so the player must have found the collider on its own
  // object.
  EXPECT_EQ(player->Collider2dObj.get(), player->gameObject().GetComponent<CircleCollider2D>());
  // The colour is drawn at random, so the test accepts any of the four names but insists that the
  // sprite wears the tint belonging to that name.
  bool known = false;
  for (int k = 0; k < 4; ++k)
    if (player->currentColor == kNames[k]) {
      known = true;
      EXPECT_EQ(player->sr->color, kTints[k]);
    }
  EXPECT_TRUE(known) << player->currentColor;
  EXPECT_EQ(zone->tag, player->currentColor);
}

// The ball flies up into a changer: exactly one point, the number shown, one copy at
// PlayerUpPos, the sound once, the changer gone.
TEST_F(Ball, TakingAColourChangerScoresOncePlacesOneObstacleAndPlaysOnce) {
  Boot();
  // With radii of 0.25 and 0.3 the touch comes when the ball's centre reaches y = 1.45. Weightless
  // at speed 10, it gets there well within the half second and flies on past, which also shows
  // that one pass scores only once.
  Trigger("ColorChanger", {0, 2, 0});
  // Leaving the zone first turns the ball's collider into a trigger, as the game does before its
  // first jump.
  player->GameStartZones();
  player->PlayerJump();
  t.RunFor(0.5f);
  EXPECT_EQ(player->score, 1);
  EXPECT_EQ(player->scoreText->text, "1");
  ASSERT_EQ(CountCopies(t.runtime), 1);
  const Object* copy = t.runtime.Find("Colors" + std::to_string(player->ColorNumber) + " copy");
  ASSERT_NE(copy, nullptr) << player->ColorNumber;
  EXPECT_EQ(copy->position(), (Vec3{1, 7, 0}));
  EXPECT_EQ(t.runtime.Find("ColorChanger"), nullptr);
  EXPECT_EQ(PlayingSounds(), 1);
  EXPECT_FALSE(Over());
}

TEST_F(Ball, EachTemplateIsDrawnAboutATenthAndTheColourRepeatsAboutAQuarter) {
  Boot();
  constexpr int kDraws = 4000;
  // Eleven entries so that the drawn number, 1 to 10, indexes directly; entry 0 stays unused.
  std::array<int, 11> drawn{};
  int same = 0;
  // One changer serves all the calls although taking it removes it, because no frame runs inside
  // the loop to carry out the removal.
  Collider2D& changer = Trigger("ColorChanger");
  for (int i = 0; i < kDraws; ++i) {
    const std::string before = player->currentColor;
    player->OnTriggerEnter2D(changer);
    ASSERT_GE(player->ColorNumber, 1);
    ASSERT_LE(player->ColorNumber, 10);
    ++drawn[static_cast<std::size_t>(player->ColorNumber)];
    same += player->currentColor == before ? 1 : 0;
  }
  // 400 draws are expected for each template with a standard deviation of about 19 (the root of
  // 4000 * 0.1 * 0.9), so 80 is roughly four deviations.
  for (int n = 1; n <= 10; ++n) EXPECT_NEAR(drawn[static_cast<std::size_t>(n)], kDraws / 10, 80) << "Colors" << n;
  // The new colour is drawn from all four, the current one included, so about 1000 of 4000 draws
  // repeat it; a draw that avoided the current colour would give 0. The deviation is about 27, and
  // 110 is again some four of them.
  EXPECT_NEAR(same, kDraws / 4, 110);
  EXPECT_EQ(player->score, kDraws);
}

struct TagCase {
  const char* name;
  std::string tag;  // "=" stands for the ball's current colour, "~" for another colour
  bool endsGame;
};

// Ball already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TriggerTag : public Ball, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TriggerTag, OnlyTheBallsOwnColourIsSafe) {
  Boot();
  std::string tag = GetParam().tag;
  // The marks can be resolved only after Boot, once the ball has its random colour. "~" gives
  // Pink, or Cyan when the ball itself is Pink, so the tag always differs from the ball's.
  if (tag == "=") tag = player->currentColor;
  if (tag == "~") tag = player->currentColor == "Pink" ? "Cyan" : "Pink";
  player->OnTriggerEnter2D(Trigger(tag));
  EXPECT_EQ(Over(), GetParam().endsGame) << tag;
  EXPECT_EQ(player->score, 0);
}

// Anything but an exact match ends the game: no tag at all, an unknown tag, and "cyan" in lower
// case even when the ball is Cyan.
INSTANTIATE_TEST_SUITE_P(Tags, TriggerTag,
                         ::testing::Values(TagCase{"OwnColour", "=", false}, TagCase{"OtherColour", "~", true},
                                           TagCase{"DeadZone", "DeadZone", true}, TagCase{"Untagged", "", true},
                                           TagCase{"Enemy", "Enemy", true}, TagCase{"Lowercase", "cyan", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
  const char* name;
  int score;
  int storedBest;  // -1: the key is absent
  int expectBest;  // -1: stays absent
  int expectBestField;
};

class GameOverRecord : public Ball, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(GameOverRecord, StoresTheScoreAndOnlyABetterBest) {
  const RecordCase& c = GetParam();
  Boot();
  if (c.storedBest >= 0) t.prefs.SetInt(app::kBestScore, c.storedBest);
  // Saving now puts the stored best into the durable store before the game ends. The last check
  // then finds no score there, which shows that GameOver changes the preferences without saving
  // them.
  t.prefs.Save();
  player->score = c.score;
  player->GameOver();
  // The fallback of -99 tells a missing key from a stored score of 0.
  EXPECT_EQ(t.prefs.GetInt(app::kScore, -99), c.score);
  if (c.expectBest < 0) {
    EXPECT_FALSE(t.prefs.HasKey(app::kBestScore));
  } else {
    EXPECT_EQ(t.prefs.GetInt(app::kBestScore), c.expectBest);
  }
  EXPECT_EQ(player->GameOverSocre, c.score);
  EXPECT_EQ(player->GameOverScoreText->text, std::to_string(c.score));
  // With no best stored, the label still reads "0" although the key stays absent.
  EXPECT_EQ(player->GameOverBestScoreText->text, std::to_string(c.expectBest < 0 ? 0 : c.expectBest));
  EXPECT_EQ(player->bestscore, c.expectBestField) << "set only when a new best is stored";
  // No save: the durable store still holds what was there before.
  EXPECT_FALSE(t.DurableStore().HasKey(app::kScore));
}

// The comparison is strict: 5 against a stored 5 is no new best, and a first game of 0 does not
// beat the 0 that stands in for a missing key, so nothing is written.
INSTANTIATE_TEST_SUITE_P(Records, GameOverRecord,
                         ::testing::Values(RecordCase{"BelowTheBest", 3, 5, 5, 0}, RecordCase{"NewBest", 7, 5, 7, 7},
                                           RecordCase{"EqualToTheBest", 5, 5, 5, 0},
                                           RecordCase{"FirstGameEver", 0, -1, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// GameOver does not lock after its first run. The second touch overwrites the score of 2 with 4,
// and as 4 also beats the best just stored, the best follows.
TEST_F(Ball, TwoWrongTouchesRecordTwiceAndTheLaterScoreHolds) {
  Boot();
  Collider2D& wrong = Trigger("DeadZone");
  player->score = 2;
  player->OnTriggerEnter2D(wrong);
  EXPECT_EQ(t.prefs.GetInt(app::kScore), 2);
  player->score = 4;
  player->OnTriggerEnter2D(wrong);
  EXPECT_EQ(t.prefs.GetInt(app::kScore), 4);
  EXPECT_EQ(player->GameOverScoreText->text, "4");
  EXPECT_EQ(t.prefs.GetInt(app::kBestScore), 4);
}

// The ball jumps off its zone and falls back into it under gravity: with the first colour
// it passes, after a colour change the zone (still tagged with the first) ends the game.
class FallBack : public Ball, public ::testing::WithParamInterface<bool> {};

TEST_P(FallBack, IntoTheStartZoneEndsTheGameOnlyAfterAColourChange) {
  const bool changed = GetParam();
  Boot();
  player->rb->gravityScale = 3.0f;
  // The ball is still solid here, so gravity holds it against the zone; the next checks confirm it
  // neither sank nor became a trigger.
  t.RunFor(0.5f);  // resting on the zone
  EXPECT_FALSE(player->Collider2dObj->isTrigger);
  EXPECT_NEAR(player->gameObject().position().y, 0.0f, 0.05f);
  const std::string first = player->currentColor;
  // Only the ball's colour changes. The zone keeps the tag it got at set-up, and that mismatch is
  // what ends the game on the way down.
  if (changed) player->currentColor = first == "Cyan" ? "Yellow" : "Cyan";
  player->GameStartZones();
  EXPECT_TRUE(player->Collider2dObj->isTrigger);
  EXPECT_FALSE(player->StartPointObj->activeSelf());
  player->PlayerJump();
  t.RunFor(1.0f);
  EXPECT_EQ(zone->tag, first);
  // Falling past the zone is expected in both cases, since the ball is a trigger by now; what
  // differs is whether the touch on the way ended the game.
  EXPECT_LT(player->gameObject().position().y, -0.5f) << "it fell through the zone";
  EXPECT_EQ(Over(), changed);
}

INSTANTIATE_TEST_SUITE_P(Colours, FallBack, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AfterAChange" : "FirstColour"); });

TEST_F(Ball, AJumpWhileMovingSidewaysGoesStraightUp) {
  Boot();
  // The jump replaces the whole velocity: {-5, 7} becomes {0, 10}, where adding would give {-5,
  // 17}.
  for (Vec2 before : {Vec2{3, -2}, Vec2{-5, 7}, Vec2{0, 0}}) {
    player->rb->SetVelocity(before);
    player->PlayerJump();
    EXPECT_EQ(player->rb->velocity(), (Vec2{0, 10}));
  }
  player->jumpForce = 6.5f;
  player->PlayerJump();
  EXPECT_EQ(player->rb->velocity(), (Vec2{0, 6.5f}));
}

// A changer with no template behind the drawn number: the copy fails, logged with the
// field's name, and the rest of the changer's steps do not run; the scene goes on.
TEST_F(Ball, AnUnassignedTemplateIsLoggedByNameAndTheGameGoesOn) {
  Boot(/*templates=*/false);
  Trigger("ColorChanger", {0, 2, 0});
  player->GameStartZones();
  player->PlayerJump();
  t.RunFor(0.5f);
  // ColorNumber is set before the copy is attempted, so after the failure it still tells which
  // field the log must name.
  EXPECT_TRUE(t.log.HasErrorContaining("Colors" + std::to_string(player->ColorNumber) + " is unassigned"))
      << player->ColorNumber;
  EXPECT_TRUE(t.log.HasErrorContaining("Player.OnTriggerEnter2D"));
  // The copy comes before the point, so a failed copy leaves the score at 0.
  EXPECT_EQ(player->score, 0);
  EXPECT_EQ(CountCopies(t.runtime), 0);
  t.Step(5);
  player->PlayerJump();  // the ball still plays
  EXPECT_EQ(player->rb->velocity().y, 10.0f);
}

// One entry left unassigned: only the draws of that number fail, each logged by name;
// every other changer scores as usual.
TEST_F(Ball, OneUnassignedTemplateFailsOnlyTheDrawsOfItsNumber) {
  Boot(/*templates=*/true, /*leaveOut=*/3);
  Collider2D& changer = Trigger("ColorChanger");
  int failed = 0;
  for (int i = 0; i < 60; ++i) {
    const int before = player->score;
    // Clearing the log before each draw ties the error checks below to this draw alone.
    t.log.Clear();
    // A direct call lacks the guard the runtime puts around its own callbacks. Guarded supplies
    // it, so a failed copy ends up in the log and the loop carries on.
    t.runtime.Guarded(*player, "OnTriggerEnter2D", [&] { player->OnTriggerEnter2D(changer); });
    if (player->ColorNumber == 3) {
      ++failed;
      EXPECT_EQ(player->score, before);
      EXPECT_TRUE(t.log.HasErrorContaining("obstacle template Colors3 is unassigned"));
    } else {
      EXPECT_EQ(player->score, before + 1);
      EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
    }
  }
  // At least one draw must have hit number 3, or the failing branch was never tested. Each of the
  // other draws left one copy, hence 60 - failed.
  EXPECT_GT(failed, 0);
  EXPECT_EQ(CountCopies(t.runtime), 60 - failed);
}

}  // namespace
}  // namespace slant::colourball
