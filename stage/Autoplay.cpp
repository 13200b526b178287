/*
 * Steers the runner by predicting hazards and searching its possible zigzags. Each frame OnInput
 * checks that play is running, stores the time and the runner's size, and collects the obstacles;
 * a backward pass over a grid of moves then tells whether turning now beats going on, and if so
 * the opposite button is pressed. Playing as a person adds a stage in between, where the frame is
 * recorded and the plan is made from an older record carried forward to now. The collision test
 * reads the shared obstacle list, clock, radius and margin, so these must be set before a search
 * starts.
 */
#include "stage/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppFrame.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/UISystem.h"
#include "stage/BarControll.h"
#include "stage/CameraFollow.h"
#include "stage/FieldSway.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"
#include "stage/ScrollingObject.h"

namespace slant::stage {

namespace {

// At the default 30 steps a path can turn at most 30 times and lose 60 points, still less than one
// step's 64. A longer horizon or a finer step needs a larger scale to keep that order.
constexpr int kScoreScale = 64;  // one step survived outweighs every tie-break below
constexpr int kTurnPenalty = 2;  // fewer taps when paths are otherwise equal
// The bonus falls by 6 per unit from the middle: ending 2 units off earns 40 - 12 = 28, and beyond
// about 6.7 units it is zero.
constexpr float kCentreBonusPerUnit = 6.0f;
constexpr int kCentreBonusMax = 40;

// Circles are scaled by the larger axis, so an uneven scale gives a circle that covers the shape,
// and a negative scale counts by its size.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// Room for the default search: 31 rows of 61 columns make 1891 cells, and twice that with both
// directions. Refilling the vectors within this capacity does not allocate.
AutoplayPilot::AutoplayPilot() {
  obstacles_.reserve(512);
  blocked_.reserve(8192);
  value_.reserve(16384);
}

// Rebuilds obstacles_ from the live colliders. The reach is the sideways distance that matters,
// and it also widens the height band; a huge value switches the distance filter off.
void AutoplayPilot::Gather(Runtime& runtime, Vec2 runnerPos, float reach) {
  obstacles_.clear();
  const float descent = PlayerCtrl::instance ? 0.1f * PlayerCtrl::instance->MoveSpeed : 2.1f;
  for (Component* c : runtime.components()) {
    if (!c->Is(ComponentKind::PhysicsShape)) continue;
    auto* col = static_cast<Collider2D*>(c);
    if (col->isTrigger || !col->enabled) continue;
    Object& o = col->gameObject();
    if (o.destroyPending() || !o.CompareTag("Enemy") || !o.activeInHierarchy()) continue;

    Obstacle ob;
    const Vec3 scale = o.lossyScale();
    const float rot = o.rotation();
    const Vec3 pos = o.position();
    // The offset is scaled first and then turned with the object, which gives the collider's real
    // centre even on a rotated hazard.
    const Vec3 off = RotateZ({col->offset.x * scale.x, col->offset.y * scale.y, 0}, rot);
    ob.centre = {pos.x + off.x, pos.y + off.y};
    if (col->Is(ComponentKind::BoxShape)) {
      const auto* box = static_cast<const BoxCollider2D*>(col);
      const float hw = 0.5f * box->size.x * std::fabs(scale.x), hh = 0.5f * box->size.y * std::fabs(scale.y);
      const float r = rot * 3.14159265f / 180.0f;
      const float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
      // The upright box that encloses the rotated one. Half sizes 1 and 0.25 turned by 45 degrees
      // give about 0.88 on both axes, so a tilted box is judged larger than it is, never smaller.
      ob.halfExtents = {hw * cs + hh * sn, hw * sn + hh * cs};
    } else if (col->Is(ComponentKind::CircleShape)) {
      const auto* circle = static_cast<const CircleCollider2D*>(col);
      ob.radius = circle->radius * MaxAbs(scale.x, scale.y);
    } else {
      continue;
    }

    // How it moves: rising with a ScrollingObject, swaying with a BarControll or a
    // FieldSway (which hold their height), or travelling down with a following camera (the walls).
    for (Object* a = &o; a; a = a->parent()) {
      // The nearest sway found on the way up ends the walk and clears any drift gathered so far,
      // while rises and camera travel add up over the parents. A bar that has not started is not
      // read as swaying.
      if (auto* bar = a->GetComponent<BarControll>(); bar && bar->enabled && bar->started()) {
        ob.sways = true;
        ob.swayCentre = bar->startPosition().x;
        ob.swayAmplitude = bar->amplitude();
        ob.swayRate = bar->speed;
        // The collider may sit beside the object that sways, so its distance from that object is
        // kept and added back after the swing is computed.
        ob.swayOffset = ob.centre.x - a->position().x;
        ob.velocity = {};
        break;
      }
      if (auto* sway = a->GetComponent<FieldSway>(); sway && sway->enabled && sway->started()) {
        ob.sways = true;
        ob.swayCentre = sway->centre;
        ob.swayAmplitude = sway->amplitude;
        ob.swayRate = sway->speed;
        ob.swayPhase = sway->phase;
        ob.swayOffset = ob.centre.x - a->position().x;
        ob.velocity = {};
        break;
      }
      if (auto* rise = a->GetComponent<ScrollingObject>(); rise && rise->enabled) {
        const Vec3 v = RotateZ({0, rise->speed, 0}, a->rotation());
        ob.velocity = ob.velocity + Vec2{v.x, v.y};
      }
      if (auto* follow = a->GetComponent<CameraFollow>(); follow && follow->enabled) ob.velocity.y -= descent;
    }

    // Only what can come near the runner within the horizon.
    const float extentX = (ob.radius > 0 ? ob.radius : ob.halfExtents.x) + (ob.sways ? ob.swayAmplitude : 0.0f);
    const float extentY = ob.radius > 0 ? ob.radius : ob.halfExtents.y;
    const float centreX = ob.sways ? ob.swayCentre + ob.swayOffset : ob.centre.x;
    const float driftX = std::fabs(ob.velocity.x) * horizon;
    if (std::fabs(centreX - runnerPos.x) > reach + extentX + driftX) continue;
    const float yLow = ob.centre.y + std::min(0.0f, ob.velocity.y * horizon) - extentY;
    const float yHigh = ob.centre.y + std::max(0.0f, ob.velocity.y * horizon) + extentY;
    // Compares the whole height range the obstacle covers within the horizon with the range the
    // runner can cover, which extends downwards because it only descends.
    if (yLow > runnerPos.y + reach || yHigh < runnerPos.y - descent * horizon - reach) continue;
    obstacles_.push_back(ob);
  }
}

// The time t counts from now_. Swaying obstacles take their x from the absolute clock, so now_
// must hold the current frame's time even when the plan comes from an older sight.
bool AutoplayPilot::Blocked(Vec2 p, float t) const {
  const float r = runnerRadius_ + margin_;
  for (const Obstacle& ob : obstacles_) {
    Vec2 c = ob.centre + ob.velocity * t;
    if (ob.sways)
      c.x = ob.swayCentre + ob.swayAmplitude * static_cast<float>(std::sin((now_ + t) * ob.swayRate + ob.swayPhase)) +
            ob.swayOffset;
    if (ob.radius > 0) {
      const float dx = p.x - c.x, dy = p.y - c.y, rr = r + ob.radius;
      if (dx * dx + dy * dy < rr * rr) return true;
    } else {
      // The distance from the runner's centre to the nearest point of the box, zero inside it, so
      // corners are rounded and a diagonal near miss is not counted as a hit.
      const float dx = std::max(0.0f, std::fabs(p.x - c.x) - ob.halfExtents.x);
      const float dy = std::max(0.0f, std::fabs(p.y - c.y) - ob.halfExtents.y);
      if (dx * dx + dy * dy < r * r) return true;
    }
  }
  return false;
}

bool AutoplayPilot::BestStartsWithTurn(Vec2 start, int d, float speed, float length, float fieldCentre) {
  // At least one move, because the final comparison reads row 1.
  const int n = std::max(1, static_cast<int>(std::lround(length / step)));
  const int width = 2 * n + 1;
  blocked_.assign(static_cast<std::size_t>((n + 1) * width), 0);
  for (int i = 0; i <= n; ++i)
    for (int k = n - i; k <= n + i; k += 2) {
      // Column n is straight below the start. Every move shifts one column left or right, so row i
      // only uses columns n - i to n + i, every second one; row 2 has n - 2, n and n + 2.
      const Vec2 at{start.x + static_cast<float>(k - n) * speed * step, start.y - static_cast<float>(i) * speed * step};
      blocked_[static_cast<std::size_t>(i * width + k)] = Blocked(at, static_cast<float>(i) * step) ? 1 : 0;
    }

  // value[i][k][d]: the best outcome from lattice point k at step i, moving in direction d
  // (0 left, 1 right): steps survived first, then ending near the middle, then fewer turns.
  value_.assign(static_cast<std::size_t>((n + 1) * width * 2), 0);
  auto V = [&](int i, int k, int dir) -> int& { return value_[static_cast<std::size_t>((i * width + k) * 2 + dir)]; };
  // Runs from the last row up, so both successors of a cell are final when it is scored. A path
  // hit at step 5 is worth 320; one that survives 30 steps and ends 2 units off the middle gets 31
  // * 64 + 28 = 2012, less 2 for each turn.
  for (int i = n; i >= 0; --i)
    for (int k = n - i; k <= n + i; k += 2)
      for (int dir = 0; dir < 2; ++dir) {
        if (blocked_[static_cast<std::size_t>(i * width + k)]) {
          V(i, k, dir) = i * kScoreScale;
        } else if (i == n) {
          const float x = start.x + static_cast<float>(k - n) * speed * step;
          const int bonus = std::clamp(
              kCentreBonusMax - static_cast<int>(std::fabs(x - fieldCentre) * kCentreBonusPerUnit), 0, kCentreBonusMax);
          V(i, k, dir) = (n + 1) * kScoreScale + bonus;
        } else {
          const int keep = V(i + 1, k + (dir ? 1 : -1), dir);
          const int turn = V(i + 1, k + (dir ? -1 : 1), 1 - dir) - kTurnPenalty;
          V(i, k, dir) = std::max(keep, turn);
        }
      }
  // Compares the two first moves directly and not the start cell, which holds only the better of
  // them. On a tie the runner keeps its direction, so it does not press without gain.
  const int keep = V(1, n + (d ? 1 : -1), d);
  const int turn = V(1, n + (d ? -1 : 1), 1 - d) - kTurnPenalty;
  return turn > keep;
}

bool AutoplayPilot::PersonWantsTurn(Runtime& runtime, Vec2 runner, int d, float speed, float fieldCentre) {
  // What is on screen now.
  Gather(runtime, runner, 1e6f);
  Camera* cam = Camera::main(runtime);
  const Vec3 view = cam ? cam->gameObject().position() : Vec3{runner.x, runner.y, 0};
  const float halfHeight = cam ? cam->orthographicSize : 8.0f;
  const float halfWidth = halfHeight * 1080.0f / 1920.0f;
  std::size_t kept = 0;
  // Compacts the list in place: kept never passes the entry being read, and each entry is copied
  // before its slot can be overwritten.
  for (Obstacle ob : obstacles_) {
    const float ex = ob.radius > 0 ? ob.radius : ob.halfExtents.x;
    const float ey = ob.radius > 0 ? ob.radius : ob.halfExtents.y;
    if (std::fabs(ob.centre.x - view.x) > halfWidth + ex || std::fabs(ob.centre.y - view.y) > halfHeight + ey) continue;
    obstacles_[kept++] = ob;
  }
  obstacles_.resize(kept);

  // The ring must span the reaction time: 64 frames cover 0.25 seconds up to about 250 frames a
  // second. The frame is recorded before any early return, so the record has no gaps while the
  // runner moves.
  if (sights_.empty()) sights_.resize(64);
  Sight& now = sights_[sightNext_];
  sightNext_ = (sightNext_ + 1) % sights_.size();
  now.time = now_;
  now.runner = runner;
  now.direction = d;
  now.obstacles.assign(obstacles_.begin(), obstacles_.end());

  // Act on the newest sight at least the reaction time old, and only once the last press
  // has been seen to take effect.
  const double seen = now_ - static_cast<double>(reactionSeconds);
  if (seen < lastPress_ + 1e-6) return false;
  const Sight* sight = nullptr;
  for (const Sight& s : sights_)
    if (s.time <= seen + 1e-6 && (!sight || s.time > sight->time) && s.time > lastPress_) sight = &s;
  if (!sight) return false;
  // From that sight, where everything will be by now.
  const float ahead = static_cast<float>(now_ - sight->time);
  obstacles_.assign(sight->obstacles.begin(), sight->obstacles.end());
  // Rising hazards are carried forward by their drift: 2 units per second over 0.25 seconds adds
  // 0.5. Swaying ones have no drift and get their place from the clock in Blocked.
  for (Obstacle& ob : obstacles_) ob.centre = ob.centre + ob.velocity * ahead;
  const float side = sight->direction ? 1.0f : -1.0f;
  // Assumes the direction seen was held since then, which is true because only sights newer than
  // the last press are used.
  const Vec2 foreseen{sight->runner.x + side * speed * ahead, sight->runner.y - speed * ahead};
  margin_ = humanMargin;
  return BestStartsWithTurn(foreseen, sight->direction, speed, humanHorizon, fieldCentre);
}

void AutoplayPilot::OnInput(Runtime& runtime) {
  if (!enabled) return;
  PlayerCtrl* runner = PlayerCtrl::instance.get();
  GameManager* manager = GameManager::instace.get();
  if (!runner || !manager || runner->isGameover || !runner->started()) return;
  // A pause panel that is missing or showing both mean no input.
  if (Object* pause = manager->StopObj.get(); !pause || pause->activeSelf()) return;
  if (Time::timeScale == 0.0f) return;
  now_ = Time::time;

  if (!runner->LeftBool && !runner->RightBool) {
    // Standing after a pause: only the button on show can start it again (a person
    // first has to see that it stands).
    if (human && now_ < lastPress_ + static_cast<double>(reactionSeconds)) return;
    // The right button is tried first and the left only if that fails, so a restart counts as one
    // press.
    if (PressButton(runtime, "OnMouseButtonRight") || PressButton(runtime, "OnMouseButtonLeft")) {
      ++presses_;
      lastPress_ = now_;
    }
    return;
  }

  Object& body = runner->gameObject();
  // Measured each frame so that a change of scale is followed; without a circle collider the
  // previous radius stays in use.
  if (auto* circle = body.GetComponent<CircleCollider2D>())
    runnerRadius_ = circle->radius * MaxAbs(body.lossyScale().x, body.lossyScale().y);
  const Vec3 p3 = body.position();
  const Vec2 start{p3.x, p3.y};
  const float speed = 0.1f * runner->MoveSpeed;  // units per second on each axis
  const int d = runner->RightBool ? 1 : 0;
  // Without a camera the runner's own column serves as the middle, so the bonus favours ending
  // near where it is now.
  float fieldCentre = start.x;
  if (Camera* cam = Camera::main(runtime)) fieldCentre = cam->gameObject().position().x;

  bool turn = false;
  if (human) {
    turn = PersonWantsTurn(runtime, start, d, speed, fieldCentre);
  } else {
    margin_ = margin;
    Gather(runtime, start, speed * horizon + runnerRadius_ + margin);
    turn = BestStartsWithTurn(start, d, speed, horizon, fieldCentre);
  }
  // A press is counted only when it succeeds; otherwise the last press time is unchanged and the
  // next frame may try again.
  if (turn && PressButton(runtime, d ? "OnMouseButtonLeft" : "OnMouseButtonRight")) {
    ++presses_;
    lastPress_ = now_;
  }
}

// The best score is read from storage before the runner is looked up, so it is reported even when
// no runner exists.
std::string DescribePlay(Runtime& runtime) {
  if (runtime.activeSceneName() != app::kGameScene) return {};
  const int best = runtime.prefs().GetInt(app::kBestScore);
  PlayerCtrl* runner = PlayerCtrl::instance.get();
  if (!runner) return "no runner in the play scene, best " + std::to_string(best);
  char buf[96];
  std::snprintf(buf, sizeof buf, "score %.1f, best %d, game over: %s", static_cast<double>(runner->score), best,
                runner->isGameover ? "yes" : "no");
  return buf;
}

}  // namespace slant::stage
