// How a run feels in the real play scene: a touch anywhere on the field turns the runner
// at once, the opening is calm and drawn from the seed, later hazards rise faster, bars
// sway out of step, and turns, pickups and hits are heard, seen and felt.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "scenes/game/Hazards.h"
#include "stage/FieldSway.h"
#include "stage/GameManager.h"
#include "stage/PaceRamp.h"
#include "stage/PlayFeedback.h"
#include "stage/PlayerCtrl.h"
#include "stage/ScrollingObject.h"

namespace slant::stage {
namespace {

// Plays the real game scene from a fixed seed and checks what the player notices: how touches
// steer, how the opening is laid out, how the pace climbs, and what is heard and seen at turns,
// pickups and hits. Boot seeds Random and resets the static clock before the scene is built, then
// runs one frame. Input comes either as queued pointer events, which pass through the touch
// handling, or as presses on named handlers. Effects are read from PlayFeedback, PaceRamp,
// StandHint and the hazards' own components.
class PlayFeel : public ::testing::Test {
 protected:
  void Boot(std::uint32_t seed = 7) {
    Random::InitState(seed);
    Time::Reset();
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene(app::kGameScene, scenes::BuildGameScene);
    t.Boot(app::kGameScene);
    t.Step();
  }
  PlayerCtrl& runner() { return PlayerCtrl::instance.Require(); }
  GameManager& manager() { return GameManager::instace.Require(); }
  PlayFeedback& feedback() { return PlayFeedback::instance.Require(); }
  // The event is queued and one frame is run at once, so whatever a test checks next is the result
  // of that same frame. Up works alike, which lets the press and the release be judged apart.
  void Down(Vec2 p) {
    t.runtime.input().QueuePointer({PointerEvent::Kind::Down, p});
    t.Step();
  }
  void Up(Vec2 p) {
    t.runtime.input().QueuePointer({PointerEvent::Kind::Up, p});
    t.Step();
  }
  // The first hazards' kinds and places (a bar's place in its swing), in creation order.
  std::vector<std::string> Opening() {
    std::vector<std::string> out;
    for (Object* o : t.runtime.roots())
      if (o->CompareTag("Enemy") && o->GetComponent<Collider2D>()) {
        // A swaying bar is described by its phase, because its x changes with the running time and
        // would not identify the draw. Other hazards are described by their x.
        const auto* sway = o->GetComponent<FieldSway>();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s %.2f %.2f", o->name().c_str(),
                      static_cast<double>(sway ? sway->phase : o->position().x), static_cast<double>(o->position().y));
        out.push_back(buf);
      }
    return out;
  }

  TestRuntime t;
};

TEST_F(PlayFeel, AFingerDownAnywhereOnTheFieldTurnsTheRunnerInThatFrame) {
  Boot();
  // Just below the score, the middle, over the control on show, over the hidden one, the
  // bottom corners: each touch turns the runner the other way before the finger lifts.
  const std::vector<Vec2> points = {{540, 430}, {540, 1100}, {930, 1700}, {150, 1700}, {5, 1915}, {1075, 1915}};
  // The run starts to the left, so the first touch turns it right and the expected direction flips
  // with each further touch.
  bool right = false;
  for (const Vec2 p : points) {
    SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y));
    ASSERT_EQ(runner().RightBool, right);
    Down(p);
    right = !right;
    EXPECT_EQ(runner().RightBool, right);
    EXPECT_EQ(runner().LeftBool, !right);
    // The button on show is the one for the other direction, so it must swap in the same frame as
    // the runner.
    EXPECT_EQ(runner().RightButton->activeSelf(), !right);
    EXPECT_EQ(runner().PlayerRightObj->activeSelf(), right);
    Up(p);
    EXPECT_EQ(runner().RightBool, right) << "the release turned it again";
  }
  // The score and the pause button are not part of the field.
  Down({540, 260});
  Up({540, 260});
  EXPECT_EQ(runner().RightBool, right);
  EXPECT_FALSE(manager().StopObj->activeSelf());
  Down({965, 300});
  Up({965, 300});
  EXPECT_TRUE(manager().StopObj->activeSelf()) << "the pause button";
  // Opening the pause panel stops the runner, which clears both directions. The next touch has to
  // leave them cleared.
  EXPECT_EQ(runner().RightBool || runner().LeftBool, false);
  // Over the pause panel a touch on the field does not reach the runner.
  Down({540, 1750});
  EXPECT_FALSE(runner().RightBool || runner().LeftBool);
}

TEST_F(PlayFeel, NoOpeningHazardCanBeMetInTheFirstThreeSecondsAndEachSeedHasItsOwn) {
  // Zigzags that stay between the walls: tapping every 0.25, 0.5 or 1 s, first turn early
  // or late. None may end before 3 s, on any seed.
  const std::vector<float> periods = {0.25f, 0.5f, 0.8f, 1.0f};
  std::set<std::vector<std::string>> openings;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    for (const float period : periods) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", a turn every " + std::to_string(period) + " s");
      // Each case has its own runtime, but Random and Time are static and would carry over, so
      // they are set again before the scene is built.
      TestRuntime fresh;
      Random::InitState(seed);
      Time::Reset();
      fresh.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
      fresh.AddScene(app::kGameScene, scenes::BuildGameScene);
      fresh.Boot(app::kGameScene);
      // The opening depends on the seed and not on the tapping, so recording it for the first
      // period is enough.
      if (period == periods.front()) {
        std::vector<std::string> places;
        for (Object* o : fresh.runtime.roots())
          if (o->CompareTag("Enemy") && o->GetComponent<ScrollingObject>())
            places.push_back(o->name() + " " + std::to_string(o->position().x) + " " + std::to_string(o->position().y));
        openings.insert(places);
      }
      // The first turn comes half a period in: with 0.25 s that is at 0.125 s, then 0.375 s and so
      // on. Starting at a full period would let the slow zigzags drift further to one side.
      float next = period * 0.5f;
      for (float played = 0; played < 3.0f; played += TestRuntime::kFrame) {
        if (played >= next) {
          PlayerCtrl& pc = PlayerCtrl::instance.Require();
          // Only the control for the opposite direction is on show, so the press has to follow the
          // runner's present direction.
          ASSERT_TRUE(fresh.Press(pc.LeftBool ? "OnMouseButtonRight" : "OnMouseButtonLeft"));
          next += period;
        }
        fresh.Step();
        ASSERT_FALSE(PlayerCtrl::instance.Require().isGameover) << "hit at " << played << " s";
      }
    }
  }
  // Twelve seeds must give at least eleven different openings, which tolerates a single
  // coincidence.
  EXPECT_GE(openings.size(), 11u) << "the opening does not follow the seed";
}

TEST_F(PlayFeel, TheSameSeedGivesTheSameOpening) {
  Boot(42);
  const auto first = Opening();
  t.runtime.LoadScene(app::kGameScene);
  // The load is carried out in the following Step, so seeding here still comes before the new
  // scene draws its hazards. Heights are compared to two decimals, so the frames run after the
  // load must match those in Boot.
  Random::InitState(42);
  t.Step(2);
  EXPECT_EQ(Opening(), first);
}

TEST_F(PlayFeel, ThePaceRisesGentlyToItsCapAndOnlyWhileTimeRuns) {
  Boot();
  PaceRamp& pace = PaceRamp::instance.Require();
  EXPECT_FLOAT_EQ(pace.FactorAt(0), 1.0f);
  float last = 1.0f;
  // The factor must keep climbing and stay strictly under the cap even at 600 s; the cap is
  // approached closely and not reached in play. A formula that clamps early would fail the strict
  // comparisons.
  for (double s : {15.0, 30.0, 60.0, 120.0, 240.0, 600.0}) {
    const float f = pace.FactorAt(s);
    EXPECT_GT(f, last) << s;
    EXPECT_LT(f, pace.maxFactor) << s;
    last = f;
  }
  EXPECT_NEAR(pace.FactorAt(1e6), pace.maxFactor, 1e-4);
  // Gentle: after ten seconds, not 5 % faster.
  EXPECT_LT(pace.FactorAt(10.0), 1.05f);

  // Boot has already run a frame, so the second of play is measured as a difference.
  const double before = pace.runSeconds();
  t.RunFor(1.0f);  // before the runner reaches the wall
  const double played = pace.runSeconds();
  EXPECT_NEAR(played - before, 1.0, 0.02);
  ASSERT_TRUE(t.Press("StopPannel"));
  t.RunFor(1.0f);
  EXPECT_DOUBLE_EQ(pace.runSeconds(), played) << "the pause counted";

  // A hazard made now rises faster by the factor of the moment.
  const float factor = pace.factor();
  Object* crate = t.runtime.Instantiate(scenes::game::HazardTemplates()[1], {0, -50, 0});
  ASSERT_NE(crate, nullptr);
  Object* reference = t.runtime.Instantiate(scenes::game::HazardTemplates()[1], {0, -60, 0});
  // Clearing the static reference makes the next crate rise at its plain speed, which gives the
  // base to multiply by the factor. The two crates above must be made before this.
  PaceRamp::instance = Ref<PaceRamp>();
  Object* unramped = t.runtime.Instantiate(scenes::game::HazardTemplates()[1], {0, -70, 0});
  EXPECT_FLOAT_EQ(crate->GetComponent<ScrollingObject>()->speed,
                  unramped->GetComponent<ScrollingObject>()->speed * factor);
  EXPECT_FLOAT_EQ(reference->GetComponent<ScrollingObject>()->speed, crate->GetComponent<ScrollingObject>()->speed);
}

TEST_F(PlayFeel, EveryBarSwaysInItsOwnTime) {
  Boot();
  const auto templates = scenes::game::HazardTemplates();
  // Filled in turn from templates 5 and 6, so bars with even indices share a kind. Comparing bars
  // 0 and 2 further down relies on that.
  std::vector<FieldSway*> bars;
  for (int i = 0; i < 6; ++i)
    bars.push_back(t.runtime.Instantiate(templates[5 + i % 2], {0, -40.0f - 3.0f * static_cast<float>(i), 0})
                       ->GetComponent<FieldSway>());
  std::set<int> phases;
  for (FieldSway* b : bars) {
    ASSERT_NE(b, nullptr);
    // Phases are rounded to hundredths, so 1.231 and 1.234 would count as one and fail the check
    // that all six differ.
    phases.insert(static_cast<int>(std::lround(b->phase * 100)));
    // Where the sway puts it follows its own phase.
    EXPECT_NEAR(b->XAt(0.0), b->centre + b->amplitude * std::sin(b->phase), 1e-4);
  }
  EXPECT_EQ(phases.size(), bars.size());
  // Two bars of one kind are apart somewhere in their swing: never a wall moving as one.
  float apart = 0;
  // Ten seconds are sampled in steps of 0.1 s. The two bars need to be more than one unit apart at
  // some moment, not throughout.
  for (double time = 0; time < 10; time += 0.1)
    apart = std::max(apart, std::fabs(bars[0]->XAt(time) - bars[2]->XAt(time)));
  EXPECT_GT(apart, 1.0f);
}

TEST_F(PlayFeel, ATurnIsHeardAndTheFirstStepIsNot) {
  Boot();
  SoundSource& click = feedback().turnSound.Require();
  EXPECT_EQ(click.plays(), 0) << "the run's own first step";
  ASSERT_TRUE(t.Press("OnMouseButtonRight"));
  t.Step();
  EXPECT_EQ(click.plays(), 1);
  // The runner keeps its new direction for ten more frames; a click tied to the state instead of
  // the change would play again.
  t.Step(10);
  EXPECT_EQ(click.plays(), 1);
  ASSERT_TRUE(t.Press("OnMouseButtonLeft"));
  t.Step();
  EXPECT_EQ(click.plays(), 2);
}

// The first two values are what the preferences hold before the run; the last two are what the hit
// should then produce.
struct HitCase {
  const char* name;
  int storedBest;  // < 0: none stored
  int soundCheck;  // < 0: none stored
  bool badge, buzz;
};

class PlayFeelHit : public PlayFeel, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayFeelHit, AHitThudsShakesFlashesAndThenShowsTheCard) {
  const HitCase c = GetParam();
  // The preferences are filled before Boot so that the scene finds them when it starts. A negative
  // value leaves the key out, which differs from storing 0: a stored best of 0 can be beaten,
  // while a missing one earns no badge.
  if (c.storedBest >= 0) t.prefs.SetInt(app::kBestScore, c.storedBest);
  if (c.soundCheck >= 0) t.prefs.SetInt(app::kSoundCheck, c.soundCheck);
  Boot();
  // The run lasts long enough for a whole score of 1, which beats a stored 0 but only ties with a
  // stored 1.
  t.RunFor(1.2f);
  Object& view = feedback().view.Require();
  const Vec3 rest = view.position();
  runner().GameOver();
  t.Step();
  ASSERT_TRUE(manager().gameoverPannel->activeSelf());
  EXPECT_EQ(feedback().hitSound->plays(), 1);
  EXPECT_FALSE(feedback().card->activeSelf()) << "the card waits for the shake";
  EXPECT_GT(feedback().flash->color.a, 60);
  t.Step(3);
  // Both axes are added up, because the shake may be near zero on one of them in a given frame.
  EXPECT_GT(std::fabs(view.position().x - rest.x) + std::fabs(view.position().y - rest.y), 0.01f) << "no shake";
  // Comparing the whole list also catches a second vibration. With the sound setting at 0 the list
  // must stay empty.
  EXPECT_EQ(t.platform.vibrations, c.buzz ? std::vector<int>{feedback().vibrateMillis} : std::vector<int>{});
  t.RunFor(0.5f);
  EXPECT_TRUE(feedback().card->activeSelf());
  EXPECT_EQ(feedback().cardSound->plays(), 1);
  EXPECT_EQ(feedback().flash->color.a, 0);
  // The view has to return to its exact resting place; a small leftover offset would leave the
  // picture shifted.
  EXPECT_EQ(view.position().x, rest.x);
  EXPECT_EQ(view.position().y, rest.y);
  EXPECT_EQ(feedback().newBestBadge->activeSelf(), c.badge);
  EXPECT_EQ(feedback().hitSound->plays(), 1) << "one hit, one thud";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayFeelHit,
                         ::testing::Values(HitCase{"BestBeaten", 0, -1, true, true},
                                           HitCase{"BestStands", 50, -1, false, true},
                                           HitCase{"BestOnlyTiedInWholeSeconds", 1, -1, false, true},
                                           HitCase{"FirstRunEver", -1, -1, false, true},
                                           HitCase{"SoundOffNoBuzz", 0, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFeel, APickupChimesAndBurstsWhereItIsTaken) {
  Boot();
  // Template 7 carries a child named "Coin", which the loop below looks for among the crate's
  // children.
  Object* crate = t.runtime.Instantiate(scenes::game::HazardTemplates()[7], {0, -30, 0});
  ASSERT_NE(crate, nullptr);
  Object* coin = nullptr;
  for (Object* c : crate->children())
    if (c->name() == "Coin") coin = c;
  ASSERT_NE(coin, nullptr);
  ASSERT_TRUE(t.Press("OnMouseButtonRight"));  // away from the crate
  t.Step();
  // The runner slides onto the coin.
  const Vec3 at = coin->position();
  // Placing the runner on the coin replaces steering it there, so the test does not depend on the
  // hazards in between.
  runner().transform().SetPosition(at);
  t.Step(3);
  EXPECT_EQ(feedback().pickupSound->plays(), 1);
  Object* burst = t.runtime.Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->position().x, at.x, 0.5f);
  t.RunFor(0.6f);
  EXPECT_EQ(t.runtime.Find("Burst"), nullptr) << "the burst stays";
}

TEST_F(PlayFeel, AfterAResumeTheControlOnShowPulsesUntilTheRunnerGoes) {
  Boot();
  StandHint* stand = t.runtime.FindObjectOfType<StandHint>();
  ASSERT_NE(stand, nullptr);
  Object* rightHint = &stand->rightHint->gameObject();
  EXPECT_FALSE(rightHint->activeSelf());
  ASSERT_TRUE(t.Press("StopPannel"));
  t.Step();
  EXPECT_FALSE(rightHint->activeSelf()) << "under the pause panel";
  ASSERT_TRUE(t.Press("SopPannelExit"));
  t.Step();
  EXPECT_TRUE(rightHint->activeSelf());
  // An object may be active itself and still be hidden by an inactive parent, so both flags are
  // needed to show that the hint is visible.
  EXPECT_TRUE(rightHint->activeInHierarchy());
  std::set<int> alphas;
  for (int i = 0; i < 40; ++i) {
    t.Step();
    // Dividing by 16 sorts the alpha into coarse steps: 100 falls in 6 and 120 in 7. Three
    // different steps in 40 frames therefore mean a visible pulse and not a flicker of one or two
    // levels.
    alphas.insert(rightHint->GetComponent<Text>()->color.a / 16);
  }
  EXPECT_GE(alphas.size(), 3u) << "it does not pulse";
  ASSERT_TRUE(t.Press("OnMouseButtonRight"));
  t.Step();
  EXPECT_FALSE(rightHint->activeSelf());
  // Both hints have to be off once the runner moves, because the control on show has just changed
  // sides.
  EXPECT_FALSE(stand->leftHint->gameObject().activeSelf());
}

}  // namespace
}  // namespace slant::stage
