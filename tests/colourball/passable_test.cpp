// Every obstacle of the colour-match game can be passed in every colour with well-timed
// taps. For each of the ten templates and each of the four colours the test
//   1. plays the real "ColorScene" with that obstacle first and the ball in that colour,
//      without a tap, and records where every obstacle part stands in every frame (the
//      parts move with time only, never with the ball);
//   2. searches tap timings against that record, with the ball moving as the physics
//      steps move it (a tap sets its speed to the jump's; every fixed step finds what the
//      ball touches where it stands, then adds gravity and moves it), for a way up to the
//      colour changer that keeps clear of every part of another colour, of the start zone
//      and of the dead zone under the view;
//   3. plays the scene again from the start, tapping the screen in exactly those frames,
//      and expects the ball to take the changer (the score shows 1) with no game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/AppFrame.h"
#include "colourball/GameOverWatch.h"
#include "colourball/Player.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"
#include "scenes/colour/Obstacles.h"

namespace slant::colourball {
namespace {

constexpr Vec2 kTapPoint{540, 1100};
constexpr int kFrames = 720;  // twelve seconds: every part comes round in that time
constexpr int kTapEvery = 3;  // frames between the moments a tap may fall on
// Clearance the search keeps from parts of another colour, world units, so a found way
// does not depend on the last hundredth of a unit.
constexpr float kClearance = 0.04f;
constexpr double kPi = 3.14159265358979;

struct Part {
  Vec2 centre;
  Vec2 half;  // a box's half size; radius in x for a circle
  float rotation = 0;
  bool circle = false, changer = false;
  std::string tag;
};

struct Ball {
  float radius = 0, gravity = 0, jump = 0, startY = 0;
  // How far the ball may fall below the highest point it reached before it meets the dead
  // zone, which rides with the camera (the camera follows it upward only).
  float fall = 0;
};

// The real scene with obstacle `index` first and the ball wearing colour `colour`.
class Course {
 public:
  Course(std::size_t index, std::size_t colour) {
    t.AddScene(app::kMainScene, [](Scene& s) { s.CreateObject("menu"); });
    t.AddScene("ColorScene", scenes::BuildColorScene);
    t.Boot("ColorScene");
    t.Step();
    // In the first obstacle's place.
    Object& first = *t.runtime.Find("Colors1");
    t.runtime.Destroy(first);
    root = t.runtime.Instantiate(scenes::colour::ObstacleTemplates()[index], first.position());
    ball = t.runtime.Find("Player")->GetComponent<Player>();
    ball->currentColor = scenes::colour::kColourNames[colour];
    ball->sr->color = scenes::colour::kColours[colour];
    ball->GameStartZone->tag = ball->currentColor;
    t.Step(30);  // the ball settles in its zone
  }

  long long steps() const { return t.runtime.GetSystem<Physics2D>()->stepCount(); }

  std::vector<Part> Parts() const {
    std::vector<Part> parts;
    std::vector<Object*> todo{root};
    while (!todo.empty()) {
      Object* o = todo.back();
      todo.pop_back();
      for (Object* c : o->children()) todo.push_back(c);
      const Collider2D* col = o->GetComponent<Collider2D>();
      if (!col || !col->enabled || o->name() == "Star") continue;  // a star wears the ball's colour
      Part p;
      p.centre = o->position().xy();
      p.rotation = o->rotation();
      p.tag = o->tag;
      p.changer = o->CompareTag("ColorChanger");
      if (const auto* box = o->GetComponent<BoxCollider2D>()) {
        p.half = {0.5f * box->size.x, 0.5f * box->size.y};
      } else {
        p.circle = true;
        p.half = {o->GetComponent<CircleCollider2D>()->radius, 0};
      }
      parts.push_back(p);
    }
    return parts;
  }

  TestRuntime t;
  Object* root = nullptr;
  Player* ball = nullptr;
};

bool Touches(const Part& p, float y, float radius) {
  const Vec2 d{-p.centre.x, y - p.centre.y};
  if (p.circle) return d.x * d.x + d.y * d.y < (radius + p.half.x) * (radius + p.half.x);
  const double r = -p.rotation * kPi / 180.0;
  const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  const Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
  const float dx = local.x - std::clamp(local.x, -p.half.x, p.half.x);
  const float dy = local.y - std::clamp(local.y, -p.half.y, p.half.y);
  return dx * dx + dy * dy < radius * radius;
}

// Tap timings against the recorded parts: `parts[k]` stand where the steps of frame k meet
// them (as frame k - 1 left them), `stepsIn[k]` is how many fixed steps frame k runs.
class Search {
 public:
  Search(std::vector<std::vector<Part>> parts, std::vector<int> stepsIn, Ball ball, std::string colour)
      : parts_(std::move(parts)), stepsIn_(std::move(stepsIn)), ball_(ball), colour_(std::move(colour)) {}

  // The frames to tap in, or an empty list when no way was found.
  std::vector<int> Find() {
    // The ball rests in its start zone until the first tap, so that tap may wait for any
    // moment of the obstacle's turn.
    for (int first = 0; first < kFrames / 2; first += kTapEvery) {
      taps_.clear();
      if (From(first, ball_.startY, 0.0f, ball_.startY, true)) return taps_;
    }
    return {};
  }

 private:
  enum class Outcome { Going, Lost, Passed };

  // Runs frame `k` (tapping first when `tap`) and says how it ended.
  Outcome Frame(int k, float& y, float& vy, float& highest, bool tap) const {
    if (tap) vy = ball_.jump;
    const std::vector<Part>& now = parts_[static_cast<std::size_t>(k)];
    for (int s = 0; s < stepsIn_[static_cast<std::size_t>(k)]; ++s) {
      // A step first finds what touches as the ball stands (against the parts as the frame
      // placed them), then moves the ball.
      for (const Part& p : now) {
        if (std::fabs(p.centre.y - y) > 3.5f) continue;
        if (p.changer) {
          if (Touches(p, y, ball_.radius - 0.02f)) return Outcome::Passed;
        } else if (p.tag != colour_ && Touches(p, y, ball_.radius + kClearance)) {
          return Outcome::Lost;
        }
      }
      vy += ball_.gravity * Time::fixedDeltaTime;
      y += vy * Time::fixedDeltaTime;
      highest = std::max(highest, y);
      // The start zone below, and the dead zone under the view.
      if (y < ball_.startY - 0.01f || y < highest - ball_.fall) return Outcome::Lost;
    }
    return Outcome::Going;
  }

  // From the start of frame `k` with the ball at `y`, `vy`, tapping in frame `k` first
  // when `tap`: is there a way on? Fills `taps_` on the way back.
  bool From(int k, float y, float vy, float highest, bool tap) {
    if (tap) {
      const std::uint64_t key = (static_cast<std::uint64_t>(k) << 32) |
                                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(y * 50.0f)));
      if (!tried_.insert(key).second) return false;
    }
    // Follow the ball from this tap up to each moment the next tap may fall on.
    std::vector<std::pair<int, std::array<float, 3>>> choices;
    for (int f = k; f < kFrames; ++f) {
      if (f > k && f % kTapEvery == 0) choices.push_back({f, {y, vy, highest}});
      const Outcome o = Frame(f, y, vy, highest, tap && f == k);
      if (o == Outcome::Passed) {
        if (tap) taps_.push_back(k);
        return true;
      }
      if (o == Outcome::Lost) break;
    }
    // The next tap: past the top of the jump first, the earliest first (the ball climbs
    // on), then the ones still rising.
    std::stable_partition(choices.begin(), choices.end(), [](const auto& c) { return c.second[1] <= 0; });
    for (const auto& [f, state] : choices)
      if (From(f, state[0], state[1], state[2], true)) {
        if (tap) taps_.push_back(k);
        return true;
      }
    return false;
  }

  std::vector<std::vector<Part>> parts_;
  std::vector<int> stepsIn_;
  Ball ball_;
  std::string colour_;
  std::unordered_set<std::uint64_t> tried_;
  std::vector<int> taps_;  // filled from the last tap back
};

class Passable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Passable, EveryColourFindsAWayUpToTheChanger) {
  const std::size_t index = GetParam();
  for (std::size_t colour = 0; colour < 4; ++colour) {
    const std::string name = scenes::colour::kColourNames[colour];
    SCOPED_TRACE(name);

    std::vector<std::vector<Part>> parts;
    std::vector<int> stepsIn;
    Ball b;
    {
      Course record(index, colour);
      Player& ball = *record.ball;
      b.radius = ball.Collider2dObj->radius;
      b.gravity = record.t.runtime.GetSystem<Physics2D>()->gravity.y * ball.rb->gravityScale;
      b.jump = ball.jumpForce;
      b.startY = ball.gameObject().position().y;
      const Object& dead = *record.t.runtime.Find("DeadZone");
      const float deadTop = dead.position().y + 0.5f * dead.GetComponent<BoxCollider2D>()->size.y;
      b.fall = b.startY - deadTop - b.radius - kClearance;
      long long before = record.steps();
      parts.push_back(record.Parts());
      for (int k = 0; k < kFrames; ++k) {
        record.t.Step();
        parts.push_back(record.Parts());
        stepsIn.push_back(static_cast<int>(record.steps() - before));
        before = record.steps();
      }
    }

    Search search(std::move(parts), std::move(stepsIn), b, name);
    std::vector<int> taps = search.Find();
    ASSERT_FALSE(taps.empty()) << "no taps get a " << name << " ball past this obstacle";
    std::reverse(taps.begin(), taps.end());

    Course play(index, colour);
    const GameOverWatch& watch = *play.t.runtime.FindObjectOfType<GameOverWatch>();
    std::string plan;
    for (int k = 0, next = 0; k <= taps.back() + 120 && play.ball->score == 0 && !watch.gameOver(); ++k) {
      if (next < static_cast<int>(taps.size()) && taps[static_cast<std::size_t>(next)] == k) {
        play.t.Tap(kTapPoint);
        plan += std::to_string(k) + " ";
        ++next;
      } else {
        play.t.Step();
      }
    }
    EXPECT_EQ(play.ball->score, 1) << "tapping in frames " << plan;
    EXPECT_FALSE(watch.gameOver()) << "tapping in frames " << plan;
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, Passable, ::testing::Range<std::size_t>(0, 10),
                         [](const auto& info) { return "Colors" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace slant::colourball
