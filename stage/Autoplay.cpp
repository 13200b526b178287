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

constexpr int kScoreScale = 64;  // one step survived outweighs every tie-break below
constexpr int kTurnPenalty = 2;  // fewer taps when paths are otherwise equal
constexpr float kCentreBonusPerUnit = 6.0f;
constexpr int kCentreBonusMax = 40;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

AutoplayPilot::AutoplayPilot() {
  obstacles_.reserve(512);
  blocked_.reserve(8192);
  value_.reserve(16384);
}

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
    const Vec3 off = RotateZ({col->offset.x * scale.x, col->offset.y * scale.y, 0}, rot);
    ob.centre = {pos.x + off.x, pos.y + off.y};
    if (col->Is(ComponentKind::BoxShape)) {
      const auto* box = static_cast<const BoxCollider2D*>(col);
      const float hw = 0.5f * box->size.x * std::fabs(scale.x), hh = 0.5f * box->size.y * std::fabs(scale.y);
      const float r = rot * 3.14159265f / 180.0f;
      const float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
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
      if (auto* bar = a->GetComponent<BarControll>(); bar && bar->enabled && bar->started()) {
        ob.sways = true;
        ob.swayCentre = bar->startPosition().x;
        ob.swayAmplitude = bar->amplitude();
        ob.swayRate = bar->speed;
        ob.swayOffset = ob.centre.x - a->position().x;
        ob.velocity = {};
        break;
      }
      if (auto* sway = a->GetComponent<FieldSway>(); sway && sway->enabled && sway->started()) {
        ob.sways = true;
        ob.swayCentre = sway->centre;
        ob.swayAmplitude = sway->amplitude;
        ob.swayRate = sway->speed;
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
    if (yLow > runnerPos.y + reach || yHigh < runnerPos.y - descent * horizon - reach) continue;
    obstacles_.push_back(ob);
  }
}

bool AutoplayPilot::Blocked(Vec2 p, float t) const {
  const float r = runnerRadius_ + margin;
  for (const Obstacle& ob : obstacles_) {
    Vec2 c = ob.centre + ob.velocity * t;
    if (ob.sways)
      c.x = ob.swayCentre + ob.swayAmplitude * static_cast<float>(std::sin((now_ + t) * ob.swayRate)) + ob.swayOffset;
    if (ob.radius > 0) {
      const float dx = p.x - c.x, dy = p.y - c.y, rr = r + ob.radius;
      if (dx * dx + dy * dy < rr * rr) return true;
    } else {
      const float dx = std::max(0.0f, std::fabs(p.x - c.x) - ob.halfExtents.x);
      const float dy = std::max(0.0f, std::fabs(p.y - c.y) - ob.halfExtents.y);
      if (dx * dx + dy * dy < r * r) return true;
    }
  }
  return false;
}

void AutoplayPilot::OnInput(Runtime& runtime) {
  if (!enabled) return;
  PlayerCtrl* runner = PlayerCtrl::instance.get();
  GameManager* manager = GameManager::instace.get();
  if (!runner || !manager || runner->isGameover || !runner->started()) return;
  if (Object* pause = manager->StopObj.get(); !pause || pause->activeSelf()) return;
  if (Time::timeScale == 0.0f) return;

  if (!runner->LeftBool && !runner->RightBool) {
    // Standing after a pause: only the button on show can start it again.
    if (PressButton(runtime, "OnMouseButtonRight") || PressButton(runtime, "OnMouseButtonLeft")) ++presses_;
    return;
  }

  Object& body = runner->gameObject();
  if (auto* circle = body.GetComponent<CircleCollider2D>())
    runnerRadius_ = circle->radius * MaxAbs(body.lossyScale().x, body.lossyScale().y);
  const Vec3 p3 = body.position();
  const Vec2 start{p3.x, p3.y};
  const float speed = 0.1f * runner->MoveSpeed;  // units per second on each axis
  const int n = std::max(1, static_cast<int>(std::lround(horizon / step)));
  const int width = 2 * n + 1;
  now_ = Time::time;
  Gather(runtime, start, speed * horizon + runnerRadius_ + margin);

  float fieldCentre = start.x;
  if (Camera* cam = Camera::main(runtime)) fieldCentre = cam->gameObject().position().x;

  blocked_.assign(static_cast<std::size_t>((n + 1) * width), 0);
  for (int i = 0; i <= n; ++i)
    for (int k = n - i; k <= n + i; k += 2) {
      const Vec2 at{start.x + static_cast<float>(k - n) * speed * step, start.y - static_cast<float>(i) * speed * step};
      blocked_[static_cast<std::size_t>(i * width + k)] = Blocked(at, static_cast<float>(i) * step) ? 1 : 0;
    }

  // value[i][k][d]: the best outcome from lattice point k at step i, moving in direction d
  // (0 left, 1 right): steps survived first, then ending near the middle, then fewer turns.
  value_.assign(static_cast<std::size_t>((n + 1) * width * 2), 0);
  auto V = [&](int i, int k, int d) -> int& { return value_[static_cast<std::size_t>((i * width + k) * 2 + d)]; };
  for (int i = n; i >= 0; --i)
    for (int k = n - i; k <= n + i; k += 2)
      for (int d = 0; d < 2; ++d) {
        if (blocked_[static_cast<std::size_t>(i * width + k)]) {
          V(i, k, d) = i * kScoreScale;
        } else if (i == n) {
          const float x = start.x + static_cast<float>(k - n) * speed * step;
          const int bonus = std::clamp(
              kCentreBonusMax - static_cast<int>(std::fabs(x - fieldCentre) * kCentreBonusPerUnit), 0, kCentreBonusMax);
          V(i, k, d) = (n + 1) * kScoreScale + bonus;
        } else {
          const int keep = V(i + 1, k + (d ? 1 : -1), d);
          const int turn = V(i + 1, k + (d ? -1 : 1), 1 - d) - kTurnPenalty;
          V(i, k, d) = std::max(keep, turn);
        }
      }

  const int d = runner->RightBool ? 1 : 0;
  const int keep = V(1, n + (d ? 1 : -1), d);
  const int turn = V(1, n + (d ? -1 : 1), 1 - d) - kTurnPenalty;
  if (turn > keep && PressButton(runtime, d ? "OnMouseButtonLeft" : "OnMouseButtonRight")) ++presses_;
}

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
