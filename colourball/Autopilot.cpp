#include "colourball/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "colourball/BounceRun.h"
#include "colourball/BounceSteer.h"
#include "colourball/GameOverWatch.h"
#include "colourball/Platform.h"
#include "colourball/Player.h"
#include "colourball/Rotator.h"
#include "colourball/SlideLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace slant::colourball {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSimStep = 0.02f;
// Where the bot's finger lands on the colour-ball screen: the middle, below the score.
constexpr Vec2 kTapPoint{540, 1100};

// A finger's press (or release) at `point`, routed as the UI routes a real one: to the
// pointer handlers of the object a press there reaches.
void Touch(Runtime& runtime, Vec2 point, PointerEvent::Kind kind) {
  Object* receiver = PointerReceiverAt(runtime, point);
  if (!receiver) return;
  const PointerEvent e{kind, point};
  if (kind == PointerEvent::Kind::Down)
    ForPointerHandlers(runtime, *receiver, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
  if (kind == PointerEvent::Kind::Up)
    ForPointerHandlers(runtime, *receiver, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
}

Vec2 Turn(Vec2 v, float degrees) {
  const float r = degrees * kPi / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Autopilot::Autopilot() { parts_.reserve(1024); }

void Autopilot::OnInput(Runtime& runtime) {
  // The look-ahead needs to know when the ball next moves: the physics world says how much
  // of this frame's time comes before its next step.
  const float dt = Time::deltaTime;
  frameTime_ = dt > 0 ? dt : frameTime_;
  const auto* physics = runtime.GetSystem<Physics2D>();
  firstStep_ = physics ? static_cast<float>(physics->timeToNextStep()) : Time::fixedDeltaTime;
  if (!enabled) return;
  if (Player::instance && Player::instance->gameObject().activeInHierarchy()) PlayColour(runtime);
  if (BounceRun::instance) PlayBounce(runtime);
}

bool Autopilot::Hits(Vec2 at, float radius, float t, bool& changer) const {
  for (const Part& p : parts_) {
    if (std::fabs(p.anchorY - at.y) > p.extent + radius) continue;
    Vec2 centre = p.centre;
    float rotation = p.rotation;
    if (p.spin != 0) {
      centre = p.pivot + Turn(p.centre - p.pivot, p.spin * t);
      rotation += p.spin * t;
    }
    centre.x += p.slide * t;
    bool touching;
    if (p.circle) {
      const Vec2 d = at - centre;
      const float reach = radius + p.halfExtents.x;
      touching = d.x * d.x + d.y * d.y < reach * reach;
    } else {
      const Vec2 local = Turn(at - centre, -rotation);
      const float dx = local.x - std::clamp(local.x, -p.halfExtents.x, p.halfExtents.x);
      const float dy = local.y - std::clamp(local.y, -p.halfExtents.y, p.halfExtents.y);
      touching = dx * dx + dy * dy < radius * radius;
    }
    if (!touching) continue;
    if (p.changer) {
      changer = true;
      continue;
    }
    if (!p.safe) return true;
  }
  return false;
}

bool Autopilot::SafeFrom(const Ball& b, float t, float y, float vy, bool tapNow, int depth, float& reach) const {
  if (tapNow) vy = b.jump;
  if (++spent_ > budget) {
    reach = std::max(reach, t);
    return false;
  }
  // `t` counts physics steps from the next one. The ball moves only in those steps, which
  // come every fixed step of running time, while the spinners turn once a frame: each step
  // meets the parts as they stand in the frame it falls in.
  const int steps = std::max(1, static_cast<int>(std::lround(decisionStep / Time::fixedDeltaTime)));
  const int last = std::max(1, static_cast<int>(std::lround(horizon / Time::fixedDeltaTime)));
  // Decisions fall on steps whose number is a multiple of `steps`, so a plan found in one
  // frame is still on offer in the next.
  int j = static_cast<int>(std::lround(t));
  const int toGrid = steps - static_cast<int>(nextStep_ % steps);
  const int until = std::min(j == 0 ? toGrid : j + steps, last);
  for (; j < until; ++j) {
    vy += b.gravity * Time::fixedDeltaTime;
    y += vy * Time::fixedDeltaTime;
    const float at = firstStep_ + Time::fixedDeltaTime * static_cast<float>(j);
    const float frames = std::max(0.0f, std::ceil((at - 1e-5f) / frameTime_) - 1.0f);
    bool changer = false;
    if (y < b.floor || Hits({b.position.x, y}, b.radius + margin, frames * frameTime_, changer)) {
      reach = std::max(reach, static_cast<float>(j));
      return false;
    }
    if (changer) {
      reach = static_cast<float>(last);
      return true;
    }
  }
  if (j >= last) {
    reach = static_cast<float>(last);
    return true;
  }
  // A rising ball tries waiting first, a falling one a tap: hovering paths come up early.
  const bool tapFirst = vy < 0;
  const float next = static_cast<float>(j);
  return SafeFrom(b, next, y, vy, tapFirst, depth + 1, reach) || SafeFrom(b, next, y, vy, !tapFirst, depth + 1, reach);
}

void Autopilot::PlayColour(Runtime& runtime) {
  Player& player = *Player::instance;
  if (const auto* watch = runtime.FindObjectOfType<GameOverWatch>(); watch && watch->gameOver()) return;
  Object& ballObject = player.gameObject();
  Ball b;
  b.position = ballObject.position().xy();
  b.vy = player.rb ? player.rb->velocity().y : 0.0f;
  const auto* physics = runtime.GetSystem<Physics2D>();
  b.gravity = (physics ? physics->gravity.y : -9.81f) * (player.rb ? player.rb->gravityScale : 1.0f);
  b.jump = player.jumpForce;
  b.radius = player.Collider2dObj ? player.Collider2dObj->radius : 0.3f;
  const Camera* camera = Camera::main(runtime);
  b.floor = camera ? camera->transform().position().y - camera->orthographicSize + 0.4f : b.position.y - 6.0f;

  // Not started: the first tap starts the game.
  if (player.Collider2dObj && !player.Collider2dObj->isTrigger) {
    Touch(runtime, kTapPoint, PointerEvent::Kind::Down);
    Touch(runtime, kTapPoint, PointerEvent::Kind::Up);
    ++taps_;
    return;
  }

  parts_.clear();
  const float low = b.position.y - 4.0f, high = b.position.y + 6.0f;
  for (Component* c : runtime.components()) {
    if (!c->Is(ComponentKind::PhysicsShape)) continue;
    auto* col = static_cast<Collider2D*>(c);
    if (!col->enabled) continue;
    Object& o = col->gameObject();
    if (&o == &ballObject || o.destroyPending() || !o.activeInHierarchy() || o.CompareTag("DeadZone")) continue;
    const Vec3 pos = o.position();
    if (pos.y < low || pos.y > high) continue;
    Part p;
    p.rotation = o.rotation();
    const Vec3 scale = o.lossyScale();
    p.centre = pos.xy() + Turn({col->offset.x * scale.x, col->offset.y * scale.y}, p.rotation);
    if (col->Is(ComponentKind::BoxShape)) {
      const auto* box = static_cast<const BoxCollider2D*>(col);
      p.halfExtents = {0.5f * std::fabs(box->size.x * scale.x), 0.5f * std::fabs(box->size.y * scale.y)};
    } else if (col->Is(ComponentKind::CircleShape)) {
      const auto* circle = static_cast<const CircleCollider2D*>(col);
      p.circle = true;
      p.halfExtents = {circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0};
    } else {
      continue;
    }
    p.changer = o.CompareTag("ColorChanger");
    p.safe = o.tag == player.currentColor;
    for (Object* a = &o; a; a = a->parent()) {
      if (const auto* spin = a->GetComponent<Rotator>(); spin && spin->enabled) {
        p.pivot = a->position().xy();
        p.spin = spin->speed * Time::timeScale;
        break;
      }
      if (const auto* slide = a->GetComponent<SlideLoop>(); slide && slide->enabled) {
        p.slide = slide->speed * Time::timeScale;
        break;
      }
    }
    const float size = p.circle ? p.halfExtents.x : std::hypot(p.halfExtents.x, p.halfExtents.y);
    p.anchorY = p.spin != 0 ? p.pivot.y : p.centre.y;
    p.extent = size + (p.spin != 0 ? std::hypot(p.centre.x - p.pivot.x, p.centre.y - p.pivot.y) : 0.0f);
    parts_.push_back(p);
  }

  float reachWait = 0, reachTap = 0;
  nextStep_ = physics ? physics->stepCount() : 0;
  spent_ = 0;
  const bool safeWait = SafeFrom(b, 0, b.position.y, b.vy, false, 0, reachWait);
  spent_ = 0;
  const bool safeTap = SafeFrom(b, 0, b.position.y, b.vy, true, 0, reachTap);
  // Keep climbing: tap once the ball stops rising, when that is safe; otherwise wait while
  // waiting is safe; with nothing safe, take whichever lasts longer.
  bool tap;
  if (safeTap && b.vy < 1.0f)
    tap = true;
  else if (safeWait)
    tap = false;
  else
    tap = safeTap || reachTap > reachWait;
  if (!tap) return;
  Touch(runtime, kTapPoint, PointerEvent::Kind::Down);
  Touch(runtime, kTapPoint, PointerEvent::Kind::Up);
  ++taps_;
}

void Autopilot::Hold(Runtime& runtime, int direction) {
  if (direction == held_) return;
  const auto buttonCentre = [&](const char* name) -> Vec2 {
    const Object* o = runtime.Find(name);
    const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->CanvasCentre() : Vec2{-1, -1};
  };
  if (held_ != 0) Touch(runtime, buttonCentre(held_ < 0 ? "LeftButton" : "RightButton"), PointerEvent::Kind::Up);
  held_ = direction;
  if (held_ != 0) {
    Touch(runtime, buttonCentre(held_ < 0 ? "LeftButton" : "RightButton"), PointerEvent::Kind::Down);
    ++holds_;
  }
}

void Autopilot::PlayBounce(Runtime& runtime) {
  BounceRun& run = *BounceRun::instance;
  if (run.gameOver()) {
    held_ = 0;
    return;
  }
  const Object& ball = *run.ball;
  const BounceSteer* steer = ball.GetComponent<BounceSteer>();
  const Rigidbody2D* body = ball.GetComponent<Rigidbody2D>();
  if (!steer || !body) return;
  const Vec2 p = ball.position().xy();
  const float vy = body->velocity().y;
  const auto* physics = runtime.GetSystem<Physics2D>();
  const float g = -(physics ? physics->gravity.y : -9.81f) * body->gravityScale;
  if (!(g > 0)) return;
  const float apex = p.y + (vy > 0 ? vy * vy / (2 * g) : 0.0f);

  // The highest platform below the apex that the ball can still get over in time.
  float bestY = -1e9f, bestX = p.x;
  for (Component* c : runtime.components()) {
    // Platforms by their class name, which each class states once (no cast per component).
    if (c->TypeName() != std::string_view(Platform::kKindName)) continue;
    const auto* platform = static_cast<const Platform*>(c);
    const Object& o = platform->gameObject();
    if (o.destroyPending() || !o.activeInHierarchy()) continue;
    const Vec3 q = o.position();
    if (q.y > apex - 0.45f || q.y <= bestY || q.y < p.y - 8.0f) continue;
    if (vy <= 0 && q.y > p.y - 0.4f) continue;  // falling: only what is still below
    // Time until the ball comes down to the platform's height, then the sideways reach.
    const float drop = apex - q.y;
    const float fall = std::sqrt(2 * std::max(drop, 0.0f) / g) + (vy > 0 ? vy / g : 0.0f);
    if (std::fabs(q.x - p.x) > steer->moveSpeed * fall + 0.3f) continue;
    bestY = q.y;
    bestX = q.x;
  }
  const float dx = bestX - p.x;
  Hold(runtime, dx > 0.2f ? 1 : dx < -0.2f ? -1 : 0);
}

}  // namespace slant::colourball
