#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace slant {

namespace {

constexpr float kRadiansPerDegree = b2_pi / 180.0f;
constexpr float kDegreesPerRadian = 180.0f / b2_pi;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Room for a busy scene; the vectors only grow past it, never shrink.
constexpr std::size_t kReserve = 256;
// What PhysicsWorld::Prepare makes room for: a busy scene, the colour game's obstacles on
// screen or the play scene's hazards.
constexpr std::size_t kPreparedShapes = 512, kPreparedBodies = 256;
// Box2D merges polygon corners closer than half a linear slop, so a box needs more.
constexpr float kMinHalfExtent = b2_linearSlop;
// Float slack when the accumulated frame time is compared with the fixed step.
constexpr double kStepSlack = 1e-6;

std::uint64_t KeyOf(const Handled& h) {
  return (static_cast<std::uint64_t>(h.handle().index) << 32) | h.handle().generation;
}

// Enabled, on an object that is active and not on its way out.
bool TakesPart(const Component& c) {
  const Object& o = c.gameObject();
  return c.enabled && !o.destroyPending() && o.activeInHierarchy();
}

b2BodyType ToBox2D(Rigidbody2D::BodyType t) {
  switch (t) {
    case Rigidbody2D::BodyType::Kinematic:
      return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
      return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

PhysicsShape* ShapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// ---- The world --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Vec2 gravity) : world({gravity.x, gravity.y}) {
  // A sleeping body does not update its contacts, so a collider moved through its
  // transform onto it would never be reported. The game's scenes are small.
  world.SetAllowSleeping(false);
  world.SetContactListener(&oneWayFilter);
  bodyStore.reserve(kReserve);
  freeBodies.reserve(kReserve);
  bodies.reserve(kReserve);
  shapeStore.reserve(kReserve);
  freeShapes.reserve(kReserve);
  shapes.reserve(kReserve);
  began.reserve(kReserve);
  pairs.slots.resize(4 * kReserve);
  pairs.spare.resize(4 * kReserve);
  begins.reserve(kReserve);
  sweep.reserve(kReserve);
  swept.reserve(kReserve);
}

PhysicsWorld::~PhysicsWorld() {
  Ready();
  // Unhook the components that outlive the world; b2World frees the bodies themselves.
  for (PhysicsShape* s : shapes)
    if (Collider2D* c = s->collider.get(); c && c->shape_ == s) c->shape_ = nullptr;
  for (PhysicsBody* b : bodies)
    if (Rigidbody2D* rb = b->rigidbody.get(); rb && rb->body_ == b) {
      rb->velocity_ = rb->velocity();
      rb->angularVelocity_ = rb->angularVelocity();
      rb->body_ = nullptr;
    }
}

void PhysicsWorld::Prepare() {
  constexpr std::size_t kShapes = kPreparedShapes, kBodies = kPreparedBodies;
  constexpr int kProbeTouches = 64;
  shapeChunks.push_back(std::make_unique<PhysicsShape[]>(kShapes));
  bodyChunks.push_back(std::make_unique<PhysicsBody[]>(kBodies));
  freeShapes.reserve(freeShapes.size() + kShapes);
  for (std::size_t i = kShapes; i-- > 0;) freeShapes.push_back(&shapeChunks.back()[i]);
  freeBodies.reserve(freeBodies.size() + kBodies);
  for (std::size_t i = kBodies; i-- > 0;) freeBodies.push_back(&bodyChunks.back()[i]);
  shapes.reserve(kShapes);
  bodies.reserve(kBodies);
  sweep.reserve(kShapes);
  swept.reserve(kShapes);
  began.reserve(kShapes);
  begins.reserve(kShapes);

  // Box2D keeps what its pools grew to: a row of small boxes, each overlapping the next, on
  // one body, and a moving box lying across some of them, stepped once and taken away.
  b2BodyDef rowDef;
  rowDef.type = b2_kinematicBody;
  b2Body* row = world.CreateBody(&rowDef);
  b2PolygonShape piece;
  for (std::size_t i = 0; i < kShapes; ++i) {
    piece.SetAsBox(0.05f, 0.05f, {0.08f * static_cast<float>(i), 0.0f}, 0.0f);
    row->CreateFixture(&piece, 1.0f);
  }
  b2BodyDef probeDef;
  probeDef.type = b2_dynamicBody;
  b2Body* probe = world.CreateBody(&probeDef);
  b2PolygonShape across;
  across.SetAsBox(0.04f * kProbeTouches, 0.05f, {0.04f * kProbeTouches, 0.0f}, 0.0f);
  probe->CreateFixture(&across, 1.0f);
  world.Step(1.0f / 50.0f, 1, 1);
  world.DestroyBody(probe);
  world.DestroyBody(row);
}

PhysicsBody* PhysicsWorld::NewBody() {
  Ready();
  PhysicsBody* b;
  if (!freeBodies.empty()) {
    b = freeBodies.back();
    freeBodies.pop_back();
    *b = PhysicsBody{};
  } else {
    bodyStore.push_back(std::make_unique<PhysicsBody>());
    b = bodyStore.back().get();
  }
  b->liveIndex = bodies.size();
  bodies.push_back(b);
  return b;
}

PhysicsShape* PhysicsWorld::NewShape() {
  PhysicsShape* s;
  if (!freeShapes.empty()) {
    s = freeShapes.back();
    freeShapes.pop_back();
    *s = PhysicsShape{};
  } else {
    shapeStore.push_back(std::make_unique<PhysicsShape>());
    s = shapeStore.back().get();
  }
  s->liveIndex = shapes.size();
  shapes.push_back(s);
  return s;
}

void PhysicsWorld::ReleaseShapeRecord(PhysicsShape* s) {
  if (Collider2D* c = s->collider.get(); c && c->shape_ == s) {
    c->shape_ = nullptr;
    c->parked_ = false;
  }
  PhysicsShape* last = shapes.back();
  shapes[s->liveIndex] = last;
  last->liveIndex = s->liveIndex;
  shapes.pop_back();
  s->fixture = nullptr;
  s->owner = nullptr;
  freeShapes.push_back(s);
}

void PhysicsWorld::DestroyShape(PhysicsShape* s) {
  PhysicsBody* owner = s->owner;
  if (owner->body) {
    owner->body->DestroyFixture(s->fixture);
  } else {
    owner->parkedShape = nullptr;  // parked: Box2D holds nothing of it
  }
  --owner->shapeCount;
  owner->massDirty = true;
  ReleaseShapeRecord(s);
}

void PhysicsWorld::DestroyBody(PhysicsBody* b) {
  if (!b->body) {
    // Parked (a static collider's body): only the records go.
    if (b->parkedShape) ReleaseShapeRecord(b->parkedShape);
    b->parkedShape = nullptr;
    --parkedCount;
    PhysicsBody* last = bodies.back();
    bodies[b->liveIndex] = last;
    last->liveIndex = b->liveIndex;
    bodies.pop_back();
    freeBodies.push_back(b);
    return;
  }
  for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) ReleaseShapeRecord(ShapeOf(f));
  if (Rigidbody2D* rb = b->rigidbody.get(); rb && rb->body_ == b) {
    // The body may come back (the object shown again): it keeps its velocity.
    const b2Vec2 v = b->body->GetLinearVelocity();
    rb->velocity_ = {v.x, v.y};
    rb->angularVelocity_ = b->body->GetAngularVelocity() * kDegreesPerRadian;
    rb->body_ = nullptr;
  }
  world.DestroyBody(b->body);
  b->body = nullptr;
  PhysicsBody* last = bodies.back();
  bodies[b->liveIndex] = last;
  last->liveIndex = b->liveIndex;
  bodies.pop_back();
  freeBodies.push_back(b);
}

void PhysicsWorld::OnObjectDestroyed(Object& object) {
  // (Nothing here waits for Prepare: a component holds a body or a shape only once the
  // world was ready.)
  for (const auto& comp : object.components())
    if (auto* rb = comp->Is(ComponentKind::PhysicsBody) ? static_cast<Rigidbody2D*>(comp.get()) : nullptr;
        rb && rb->body_)
      DestroyBody(rb->body_);
  for (const auto& comp : object.components())
    if (auto* col = comp->Is(ComponentKind::PhysicsShape) ? static_cast<Collider2D*>(comp.get()) : nullptr;
        col && col->shape_) {
      PhysicsBody* owner = col->shape_->owner;
      DestroyShape(col->shape_);
      if (!owner->hasRigidbody && owner->shapeCount == 0) DestroyBody(owner);
    }
}

namespace {

ShapeInputs InputsOf(const Collider2D& collider, Vec3 scale) {
  ShapeInputs in;
  in.isTrigger = collider.isTrigger;
  in.oneWay = collider.oneWay;
  in.offset = collider.offset;
  in.friction = collider.friction;
  in.bounciness = collider.bounciness;
  if (collider.Is(ComponentKind::CircleShape)) in.size = {static_cast<const CircleCollider2D&>(collider).radius, 0.0f};
  if (collider.Is(ComponentKind::BoxShape)) in.size = static_cast<const BoxCollider2D&>(collider).size;
  in.scale = scale;
  return in;
}
ShapeInputs InputsOf(const Collider2D& collider) { return InputsOf(collider, collider.gameObject().lossyScale()); }

}  // namespace

// ---- Stage 1: bodies and shapes follow the scene -------------------------------------------

namespace {

// How far past a moving body's broad-phase box a static one stays in the world, in world
// units. Box2D moves a body at most b2_maxTranslation (2) a step and makes a contact once
// two broad-phase boxes overlap; a moving body's box reaches b2_aabbExtension plus
// b2_aabbMultiplier steps of its motion ahead of it (8.1 at most), a static one's
// b2_aabbExtension. A body brought back this far out meets nothing before Box2D would
// have made its contact, so every contact begins in the same step as if it had never
// left. The body's own size is added on top, for what turning may sweep.
constexpr float kReachMargin = 16.0f;
// A body in the world is parked only this much further out, so one at the edge of reach
// does not come and go every step.
constexpr float kParkSlack = 4.0f;

// True when the world box (lower x, y, upper x, y), grown by `slack`, meets one of the
// reach boxes (or when everything is within reach).
inline bool Within(const float (*reach)[4], int count, bool all, const float box[4], float slack) {
  if (all) return true;
  for (int k = 0; k < count; ++k) {
    const float* r = reach[k];
    if (box[0] <= r[2] + slack && box[2] >= r[0] - slack && box[1] <= r[3] + slack && box[3] >= r[1] - slack)
      return true;
  }
  return false;
}

// The walk over a large field's still colliders is a walk over memory: each collider (all
// of it: its snapshot and bounds follow its fields) and the first two lines of its object
// are asked for far enough ahead to be there when read (PrefetchAhead).
constexpr int kColliderLines = (sizeof(BoxCollider2D) + 63) / 64 + 1;

}  // namespace

void PhysicsWorld::Sync(Runtime& runtime, int parkFrom) {
  if (++mark == 0) mark = 1;
  // The runtime keeps the bodies and the colliders in lists of their own, so the rest of
  // the scene is not walked.
  const std::vector<Component*>& rigidbodies = runtime.ComponentsOfKind(ComponentKind::PhysicsBody);
  const std::vector<Component*>& colliders = runtime.ComponentsOfKind(ComponentKind::PhysicsShape);

  // A record left unseen goes at the end; the records are looked over for that only when
  // this step may have left one so.
  bool sweep = false;

  // Bodies first, in creation order, then the shapes.
  for (Component* c : rigidbodies) {
    auto* rb = static_cast<Rigidbody2D*>(c);
    if (!TakesPart(*rb)) {
      sweep = sweep || rb->body_ != nullptr;
      continue;
    }
    PhysicsBody* b = rb->body_ ? rb->body_ : EnsureBody(*rb);
    b->seenMark = mark;
    SyncSettings(*b, *rb);
    SyncTransform(*b);
    // Box2D's solver makes an island of every awake kinematic body and times each one; a
    // kinematic body at rest needs none, so it sleeps. It still meets what moves into it
    // and follows its transform (SetTransform keeps its contacts current), a dynamic body
    // touching it wakes it in the solver, and a velocity given to it wakes it.
    b2Body& body = *b->body;
    if (body.GetType() == b2_kinematicBody && body.IsAwake() && body.GetLinearVelocity() == b2Vec2_zero &&
        body.GetAngularVelocity() == 0.0f)
      body.SetAwake(false);
  }
  const bool parking = static_cast<long long>(colliders.size()) >= parkFrom;
  if (parking) FindReach(rigidbodies);
  rigidShapeMade = false;

  for (std::size_t i = 0; i < colliders.size(); ++i) {
    PrefetchAhead<8, 16, 2>(colliders, i, kColliderLines);
    auto* col = static_cast<Collider2D*>(colliders[i]);
    const bool takesPart = TakesPart(*col);
    // Out of the world and holding nothing in it, or a static collider whose object and
    // fields are as its shape and body were built from: nothing to do, and neither record
    // is touched. Most of a still scene's colliders are one or the other.
    if (!takesPart && !col->shape_) continue;
    if (takesPart && StaticUnchanged(*col)) {
      if (parking) {
        // Parked, it comes back once within reach; in the world, it is parked once
        // further out than that.
        const Vec3 p = col->staticPosition_;
        const float r = col->staticReach_;
        const float bounds[4] = {p.x - r, p.y - r, p.x + r, p.y + r};
        if (col->parked_) {
          if (Within(reach, reachCount, reachAll, bounds, 0.0f)) Unpark(*col->shape_->owner);
        } else if (!Within(reach, reachCount, reachAll, bounds, kParkSlack)) {
          ParkIfFree(*col->shape_->owner);
        }
      }
      continue;
    }
    col->staticKnown_ = false;
    // A parked body comes back before anything looks at it.
    if (col->shape_ && !col->shape_->owner->body) Unpark(*col->shape_->owner);
    if (!takesPart) {
      sweep = true;  // its shape goes
      continue;
    }
    PhysicsBody* owner;
    const PhysicsBody* before = col->shape_ ? col->shape_->owner : nullptr;
    Rigidbody2D* rb = col->attachedRigidbody();
    if (rb) {
      owner = rb->body_;
      if (!owner || owner->seenMark != mark) {  // its body is out of the world
        sweep = sweep || col->shape_ != nullptr;
        continue;
      }
    } else {
      owner = StaticBodyFor(*col);
    }
    EnsureShape(*col, *owner);
    // A shape moved to another body may leave its old one empty.
    if (before && before != owner) sweep = true;
    if (!col->shape_) continue;
    col->shape_->seenMark = mark;
    // A static body that did not move this step: its shape and body stay as they are
    // while the object and the collider do.
    if (!rb && col->shape_->owner == owner && owner->meetVelocity == Vec2{}) {
      col->staticKnown_ = true;
      col->staticPosition_ = owner->syncedPosition;
      col->staticRotation_ = owner->syncedRotation;
      col->staticInputs_ = InputsOf(*col);
      b2AABB box;
      col->shape_->fixture->GetShape()->ComputeAABB(&box, owner->body->GetTransform(), 0);
      const Vec3 p = col->staticPosition_;
      col->staticReach_ =
          std::max({p.x - box.lowerBound.x, box.upperBound.x - p.x, p.y - box.lowerBound.y, box.upperBound.y - p.y});
    }
  }
  // A shape made on a moving body this step was not in the reach the parking went by.
  if (rigidShapeMade || !parking) UnparkAll();

  // What the scene no longer has goes. Backwards: removal moves the last record into place.
  if (sweep) {
    for (Component* c : colliders) {
      auto* col = static_cast<Collider2D*>(c);
      // Found unchanged, or built again and seen, in this step: either way its snapshot holds
      // (every collider lost it above unless so), and no write to the still ones is needed.
      if (!col->staticKnown_ || !col->shape_) continue;
      col->shape_->seenMark = mark;
      col->shape_->owner->seenMark = mark;
    }
    for (std::size_t i = shapes.size(); i-- > 0;)
      if (shapes[i]->seenMark != mark) DestroyShape(shapes[i]);
    for (std::size_t i = bodies.size(); i-- > 0;)
      if (bodies[i]->seenMark != mark) DestroyBody(bodies[i]);
  }

  for (Component* c : rigidbodies) {
    auto* rb = static_cast<Rigidbody2D*>(c);
    if (PhysicsBody* b = rb->body_; b && b->massDirty) ApplyMass(*b, *rb);
  }
}

bool PhysicsWorld::StaticUnchanged(const Collider2D& collider) const {
  if (!collider.staticKnown_ || !collider.shape_) return false;
  const Object& o = collider.gameObject();
  // attachedRigidbody(), asked only of the objects up the chain that ever held one.
  for (const Object* x = &o; x; x = x->parent())
    if (x->Holds(ComponentKind::PhysicsBody) && x->GetComponent<Rigidbody2D>()) return false;
  const Object::Pose pose = o.WorldPose();
  return pose.position == collider.staticPosition_ && pose.rotation == collider.staticRotation_ &&
         InputsOf(collider, pose.scale) == collider.staticInputs_;
}

PhysicsBody* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
  Object& o = rb.gameObject();
  const Vec3 p = o.position();
  const float r = o.rotation();
  PhysicsBody* b = NewBody();

  b2BodyDef def;
  def.type = ToBox2D(rb.bodyType);
  def.position = {p.x, p.y};
  def.angle = r * kRadiansPerDegree;
  def.fixedRotation = rb.fixedRotation;
  def.gravityScale = rb.gravityScale;
  if (def.type != b2_staticBody) {
    def.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
    def.angularVelocity = rb.fixedRotation ? 0.0f : rb.angularVelocity_ * kRadiansPerDegree;
  }
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(b);

  b->body = world.CreateBody(&def);
  b->object = Ref<Object>(o);
  b->rigidbody = Ref<Rigidbody2D>(rb);
  b->hasRigidbody = true;
  b->syncedPosition = p;
  b->syncedRotation = r;
  b->massDirty = true;
  rb.body_ = b;
  return b;
}

PhysicsBody* PhysicsWorld::StaticBodyFor(Collider2D& collider) {
  Object& object = collider.gameObject();
  // Most often the collider's own shape is on it already.
  PhysicsBody* b = nullptr;
  if (PhysicsShape* own = collider.shape_; own && !own->owner->hasRigidbody && own->owner->object.get() == &object)
    b = own->owner;
  for (const auto& comp : object.components()) {
    if (b) break;
    auto* col = comp->Is(ComponentKind::PhysicsShape) ? static_cast<Collider2D*>(comp.get()) : nullptr;
    if (col && col->shape_ && !col->shape_->owner->hasRigidbody && col->shape_->owner->object.get() == &object) {
      b = col->shape_->owner;
      break;
    }
  }
  if (b && !b->body) Unpark(*b);
  if (!b) {
    const Vec3 p = object.position();
    const float r = object.rotation();
    b = NewBody();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {p.x, p.y};
    def.angle = r * kRadiansPerDegree;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(b);
    b->body = world.CreateBody(&def);
    b->object = Ref<Object>(object);
    b->syncedPosition = p;
    b->syncedRotation = r;
  }
  if (b->seenMark != mark) {
    b->seenMark = mark;
    SyncTransform(*b);
  }
  return b;
}

void PhysicsWorld::SyncSettings(PhysicsBody& b, Rigidbody2D& rb) {
  b2Body& body = *b.body;
  const PhysicsBody::Settings now{rb.bodyType, rb.fixedRotation, rb.gravityScale, rb.mass};
  if (b.settingsKnown && now == b.settings) {
    // A fixed body keeps the object's rotation, whatever spin contacts gave it.
    if (rb.fixedRotation && body.GetAngularVelocity() != 0.0f) body.SetAngularVelocity(0.0f);
    return;
  }
  b.settings = now;
  b.settingsKnown = true;
  const b2BodyType type = ToBox2D(rb.bodyType);
  if (body.GetType() != type) {
    body.SetType(type);
    b.massDirty = true;
  }
  if (body.IsFixedRotation() != rb.fixedRotation) {
    body.SetFixedRotation(rb.fixedRotation);
    b.massDirty = true;
  }
  if (body.GetGravityScale() != rb.gravityScale) body.SetGravityScale(rb.gravityScale);
  if (rb.mass != b.appliedMass) b.massDirty = true;
  // A fixed body keeps the object's rotation, whatever spin it was given.
  if (rb.fixedRotation && body.GetAngularVelocity() != 0.0f) body.SetAngularVelocity(0.0f);
}

void PhysicsWorld::SyncTransform(PhysicsBody& b) {
  const Object* o = b.object.get();
  b2Body& body = *b.body;
  Vec2 moved{};
  if (o) {
    const Vec3 p = o->position();
    const float r = o->rotation();
    if (p != b.syncedPosition || r != b.syncedRotation) {
      const b2Vec2 before = body.GetPosition();
      body.SetTransform({p.x, p.y}, r * kRadiansPerDegree);
      moved = Vec2{p.x - before.x, p.y - before.y} * (1.0f / Time::fixedDeltaTime);
      b.syncedPosition = p;
      b.syncedRotation = r;
    }
  }
  const b2Vec2 v = body.GetLinearVelocity();
  b.meetVelocity = Vec2{v.x, v.y} + moved;
  b.stepStartPosition = body.GetPosition();
  b.stepStartAngle = body.GetAngle();
}

bool PhysicsWorld::ComputeParams(Collider2D& collider, const PhysicsBody& owner, ShapeParams& out) {
  Object& o = collider.gameObject();
  const Vec3 scale = o.lossyScale();

  // The collider's centre and angle in the body's frame, composed from local values only so
  // that they stay exactly the same while the body moves.
  Vec3 center{collider.offset.x * scale.x, collider.offset.y * scale.y, 0};
  float degrees = 0.0f;
  const Object* bodyObject = owner.object.get();
  for (const Object* x = &o; x != bodyObject && x->parent(); x = x->parent()) {
    const Vec3 ps = x->parent()->lossyScale();
    const Vec3 local{x->localPosition.x * ps.x, x->localPosition.y * ps.y, 0};
    center = local + RotateZ(center, x->localRotation);
    degrees += x->localRotation;
  }

  out = ShapeParams{};
  out.center = {center.x, center.y};
  out.angle = degrees * kRadiansPerDegree;
  out.isTrigger = collider.isTrigger;
  out.oneWay = collider.oneWay && !collider.isTrigger;
  out.friction = collider.friction;
  out.restitution = collider.bounciness;

  bool ok = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(out.angle);
  std::string problem;
  if (collider.Is(ComponentKind::CircleShape)) {
    const auto* circle = static_cast<const CircleCollider2D*>(&collider);
    out.kind = ShapeKind::Circle;
    out.radius = circle->radius * MaxAbs(scale.x, scale.y);
    if (!(out.radius > 0.0f) || !std::isfinite(out.radius)) {
      ok = false;
      problem = "radius " + std::to_string(circle->radius) + " at scale (" + std::to_string(scale.x) + ", " +
                std::to_string(scale.y) + ") gives no circle";
    }
  } else if (collider.Is(ComponentKind::BoxShape)) {
    const auto* box = static_cast<const BoxCollider2D*>(&collider);
    out.kind = ShapeKind::Box;
    out.halfWidth = 0.5f * std::fabs(box->size.x * scale.x);
    out.halfHeight = 0.5f * std::fabs(box->size.y * scale.y);
    if (!(out.halfWidth >= kMinHalfExtent && out.halfHeight >= kMinHalfExtent) || !std::isfinite(out.halfWidth) ||
        !std::isfinite(out.halfHeight)) {
      ok = false;
      problem = "size (" + std::to_string(box->size.x) + ", " + std::to_string(box->size.y) + ") at scale (" +
                std::to_string(scale.x) + ", " + std::to_string(scale.y) + ") is too small for a box";
    }
  } else {
    ok = false;
    problem = "it is neither a circle nor a box";
  }
  if (ok) {
    collider.badShapeLogged_ = false;
    return true;
  }
  if (!collider.badShapeLogged_) {
    collider.badShapeLogged_ = true;
    if (problem.empty()) problem = "its position or angle is not a number";
    Debug::LogError(std::string(collider.TypeName()) + " on \"" + o.name() + "\" takes no part in physics: " + problem);
  }
  return false;
}

void PhysicsWorld::EnsureShape(Collider2D& collider, PhysicsBody& owner) {
  // On the body's own object a shape depends on the collider's fields and the object's
  // scale only: unchanged, it stays as built.
  const bool onBodyObject = &collider.gameObject() == owner.object.get();
  ShapeInputs inputs;
  if (onBodyObject) {
    inputs = InputsOf(collider);
    if (PhysicsShape* old = collider.shape_; old && old->owner == &owner && old->inputsKnown && old->inputs == inputs)
      return;
  }
  ShapeParams p;
  if (!ComputeParams(collider, owner, p)) {
    if (collider.shape_) DestroyShape(collider.shape_);
    return;
  }
  if (PhysicsShape* old = collider.shape_) {
    if (old->owner == &owner && old->params == p) {
      old->inputs = inputs;
      old->inputsKnown = onBodyObject;
      return;
    }
    DestroyShape(old);
  }

  PhysicsShape* s = NewShape();
  s->params = p;
  s->fixture = MakeFixture(*s, *owner.body);
  s->collider = Ref<Collider2D>(collider);
  s->owner = &owner;
  s->inputs = inputs;
  s->inputsKnown = onBodyObject;
  s->key = KeyOf(collider);
  ++owner.shapeCount;
  owner.massDirty = true;
  collider.shape_ = s;
  if (owner.hasRigidbody) rigidShapeMade = true;
}

b2Fixture* PhysicsWorld::MakeFixture(PhysicsShape& s, b2Body& body) {
  const ShapeParams& p = s.params;
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (p.kind == ShapeKind::Circle) {
    circle.m_p = p.center;
    circle.m_radius = p.radius;
    def.shape = &circle;
  } else {
    box.SetAsBox(p.halfWidth, p.halfHeight, p.center, p.angle);
    def.shape = &box;
  }
  def.density = 1.0f;  // the body's mass is set on it directly; this only spreads it
  def.friction = p.friction;
  def.restitution = p.restitution;
  def.isSensor = p.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
  return body.CreateFixture(&def);
}

// ---- Parking far static bodies ---------------------------------------------------------

void PhysicsWorld::FindReach(const std::vector<Component*>& rigidbodies) {
  reachCount = 0;
  reachAll = false;
  for (Component* c : rigidbodies) {
    const PhysicsBody* b = static_cast<Rigidbody2D*>(c)->body_;
    if (!b || b->seenMark != mark) continue;
    b2AABB box;
    bool any = false;
    for (const b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      // Circles and boxes have one broad-phase box each.
      const b2AABB& fat = f->GetAABB(0);
      box = any ? b2AABB{b2Min(box.lowerBound, fat.lowerBound), b2Max(box.upperBound, fat.upperBound)} : fat;
      any = true;
    }
    if (!any) continue;  // touches nothing; a shape made for it this step brings every body back
    if (reachCount == kReachBoxes) {
      // Many moving bodies (a field of hazards): everything is within reach this step.
      reachAll = true;
      return;
    }
    const b2Vec2 extent = box.upperBound - box.lowerBound;
    const float grow = kReachMargin + std::max(extent.x, extent.y);
    float* r = reach[reachCount++];
    r[0] = box.lowerBound.x - grow;
    r[1] = box.lowerBound.y - grow;
    r[2] = box.upperBound.x + grow;
    r[3] = box.upperBound.y + grow;
  }
}

void PhysicsWorld::ParkIfFree(PhysicsBody& b) {
  // Only a body of one still shape that touches nothing: it leaves Box2D as if it had
  // never been there.
  if (b.hasRigidbody || b.shapeCount != 1 || b.body->GetContactList() || b.body->GetJointList()) return;
  Park(b);
}

void PhysicsWorld::Park(PhysicsBody& b) {
  PhysicsShape* s = ShapeOf(b.body->GetFixtureList());
  world.DestroyBody(b.body);
  b.body = nullptr;
  b.parkedShape = s;
  s->fixture = nullptr;
  if (Collider2D* c = s->collider.get(); c && c->shape_ == s) c->parked_ = true;
  ++parkedCount;
}

void PhysicsWorld::Unpark(PhysicsBody& b) {
  // As StaticBodyFor and SyncTransform left it: at the object's pose it was last synced to.
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = {b.syncedPosition.x, b.syncedPosition.y};
  def.angle = b.syncedRotation * kRadiansPerDegree;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
  b.body = world.CreateBody(&def);
  --parkedCount;
  PhysicsShape* s = b.parkedShape;
  if (!s) return;  // its shape went while it was parked; the body goes with this step's sweep
  b.parkedShape = nullptr;
  s->fixture = MakeFixture(*s, *b.body);
  if (Collider2D* c = s->collider.get(); c && c->shape_ == s) c->parked_ = false;
}

void PhysicsWorld::UnparkAll() {
  if (parkedCount == 0) return;
  for (PhysicsBody* b : bodies)
    if (!b->body) Unpark(*b);
}

void PhysicsWorld::ApplyMass(PhysicsBody& b, Rigidbody2D& rb) {
  b.massDirty = false;
  b.appliedMass = rb.mass;
  if (b.body->GetType() != b2_dynamicBody) return;
  float mass = rb.mass;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    if (!b.badMassLogged) {
      b.badMassLogged = true;
      Debug::LogError("Rigidbody2D on \"" + rb.gameObject().name() + "\" has mass " + std::to_string(rb.mass) +
                      "; a mass must be a positive number, using 1");
    }
    mass = 1.0f;
  }
  b.body->ResetMassData();
  b2MassData md;
  b.body->GetMassData(&md);
  if (md.mass > 0.0f) {
    md.I *= mass / md.mass;
  } else {
    // No shapes yet: a disc of radius 0.5 about the origin.
    md.center.SetZero();
    md.I = 0.5f * mass * 0.25f;
  }
  md.mass = mass;
  b.body->SetMassData(&md);
}

// ---- One-way shapes --------------------------------------------------------------------

namespace {

// How far a body may reach below a one-way top and still stand on it, in world units: the
// gap Box2D leaves between resting shapes, with room for a step's settling.
constexpr float kOneWayTolerance = 4.0f * b2_linearSlop;
// A body held on a one-way top lets go of it when it rises off it faster than this, in units
// per second (slower, it is the solver settling a body at rest).
constexpr float kOneWayRisingSpeed = 0.5f;

// The lowest point of `f` along the unit axis `up`.
float LowestAlong(const b2Fixture& f, b2Vec2 up) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  const b2Shape* shape = f.GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* c = static_cast<const b2CircleShape*>(shape);
    return b2Dot(b2Mul(xf, c->m_p), up) - c->m_radius;
  }
  if (shape->GetType() == b2Shape::e_polygon) {
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    float lowest = b2Dot(b2Mul(xf, p->m_vertices[0]), up);
    for (int i = 1; i < p->m_count; ++i) lowest = std::min(lowest, b2Dot(b2Mul(xf, p->m_vertices[i]), up));
    return lowest - p->m_radius;
  }
  return b2Dot(xf.p, up);
}

}  // namespace

void OneWayFilter::PreSolve(b2Contact* contact, const b2Manifold*) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  const PhysicsShape* sa = ShapeOf(a);
  const PhysicsShape* sb = ShapeOf(b);
  const bool oneWayA = sa && sa->params.oneWay;
  const bool oneWayB = sb && sb->params.oneWay;
  if (oneWayA == oneWayB) return;  // neither, or two one-way shapes: an ordinary contact
  b2Fixture* platform = oneWayA ? a : b;
  b2Fixture* other = oneWayA ? b : a;
  const PhysicsShape& ps = oneWayA ? *sa : *sb;
  // The platform's top: its box's upper edge (a circle's top point) along its up axis.
  const b2Transform& xf = platform->GetBody()->GetTransform();
  const b2Vec2 up = b2Mul(xf.q, b2Vec2(-std::sin(ps.params.angle), std::cos(ps.params.angle)));
  const float extent = ps.params.kind == ShapeKind::Box ? ps.params.halfHeight : ps.params.radius;
  const float top = b2Dot(b2Mul(xf, ps.params.center), up) + extent;
  // The other body's speed up from the platform as the step began: the relative velocity its
  // collision notice will carry.
  const auto meetVelocity = [](b2Fixture* f) {
    const PhysicsShape* s = ShapeOf(f);
    const b2Vec2 v = f->GetBody()->GetLinearVelocity();
    return s && s->owner ? s->owner->meetVelocity : Vec2{v.x, v.y};
  };
  const Vec2 meet = meetVelocity(other) - meetVelocity(platform);
  const float rise = b2Dot(b2Vec2(meet.x, meet.y), up);
  const auto at = std::find(held_.begin(), held_.end(), contact);
  const bool held = at != held_.end();
  // Only a body coming down (or still) onto the top begins a contact; a held one stays on
  // until it rises off. A body rising through, or below the top, passes.
  const bool on = LowestAlong(*other, up) >= top - kOneWayTolerance && (held ? rise <= kOneWayRisingSpeed : rise <= 0);
  if (on && !held) held_.push_back(contact);
  if (!on) {
    contact->SetEnabled(false);
    if (held) held_.erase(at);
  }
}

void OneWayFilter::EndContact(b2Contact* contact) {
  // Box2D reports every touching contact's end, its destruction included, so a held
  // contact never outlives its pointer here.
  if (const auto at = std::find(held_.begin(), held_.end(), contact); at != held_.end()) held_.erase(at);
}

// ---- Stage 3: the scene takes the moves of moving bodies -----------------------------------

void PhysicsWorld::WriteBack(const std::vector<Component*>& rigidbodies) {
  // Only bodies with a Rigidbody2D move; the static collider bodies are not looked at.
  anyStillRigid = false;
  for (Component* c : rigidbodies) {
    PhysicsBody* b = static_cast<Rigidbody2D*>(c)->body_;
    if (!b) continue;
    const b2BodyType type = b->body->GetType();
    if (type != b2_dynamicBody && b->shapeCount > 0) anyStillRigid = true;
    if (type == b2_staticBody) continue;
    const b2Vec2 pos = b->body->GetPosition();
    const float angle = b->body->GetAngle();
    if (pos.x == b->stepStartPosition.x && pos.y == b->stepStartPosition.y && angle == b->stepStartAngle) continue;
    Object* o = b->object.get();
    if (!o) continue;
    o->SetPosition({pos.x, pos.y, o->position().z});
    const Rigidbody2D* rb = b->rigidbody.get();
    if (rb && !rb->fixedRotation) o->SetRotation(angle * kDegreesPerRadian);
    b->syncedPosition = o->position();
    b->syncedRotation = o->rotation();
  }
}

// ---- Stage 4: contacts that began --------------------------------------------------------

namespace {

std::size_t PairHash(std::uint64_t lo, std::uint64_t hi) {
  std::uint64_t h = lo * 0x9E3779B97F4A7C15ull ^ (hi + 0x632BE59BD9B4E019ull + (lo << 6) + (lo >> 2));
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

}  // namespace

void PhysicsWorld::PairTable::NextStep() {
  if (++now == 0) {
    // After four billion steps: every slot forgotten, so no old stamp reads as recent.
    for (Slot& sl : slots) sl = Slot{};
    used = 0;
    now = 2;
  }
}

PhysicsWorld::PairTable::Seen PhysicsWorld::PairTable::Touch(std::uint64_t lo, std::uint64_t hi) {
  if (2 * (used + 1) > slots.size()) {
    // Only the pairs of this step and the last still matter; the table doubles when they
    // fill more than a quarter of it, so it grows to the most pairs it has held, then stays.
    std::size_t live = 0;
    for (const Slot& sl : slots) live += sl.step != 0 && sl.step + 1 >= now ? 1 : 0;
    Rebuild(4 * (live + 1) > slots.size() ? 2 * slots.size() : slots.size());
  }
  const std::size_t mask = slots.size() - 1;
  Slot* dead = nullptr;
  for (std::size_t i = PairHash(lo, hi) & mask;; i = (i + 1) & mask) {
    Slot& sl = slots[i];
    if (sl.step == 0) {
      Slot& into = dead ? *dead : sl;
      if (!dead) ++used;
      into = {lo, hi, now};
      return Seen::Began;
    }
    if (sl.lo == lo && sl.hi == hi) {
      const unsigned last = sl.step;
      sl.step = now;
      return last == now ? Seen::Again : last + 1 == now ? Seen::Continuing : Seen::Began;
    }
    if (!dead && sl.step + 1 < now) dead = &sl;  // reusable, once the pair is known to be absent
  }
}

void PhysicsWorld::PairTable::Prefetch(std::uint64_t lo, std::uint64_t hi) const {
  __builtin_prefetch(&slots[PairHash(lo, hi) & (slots.size() - 1)]);
}

void PhysicsWorld::PairTable::Rebuild(std::size_t size) {
  spare.assign(size, Slot{});
  spare.swap(slots);
  used = 0;
  const std::size_t mask = slots.size() - 1;
  for (const Slot& old : spare) {
    if (old.step == 0 || old.step + 1 < now) continue;
    std::size_t i = PairHash(old.lo, old.hi) & mask;
    while (slots[i].step != 0) i = (i + 1) & mask;
    slots[i] = old;
    ++used;
  }
  spare.resize(slots.size());
}

void PhysicsWorld::AddTouch(PhysicsShape* a, PhysicsShape* b) {
  if (!a || !b || a == b) return;
  if (b->key < a->key) std::swap(a, b);
  const PairTable::Seen seen = pairs.Touch(a->key, b->key);
  if (seen == PairTable::Seen::Again) return;
  ++touchingCount;
  if (seen == PairTable::Seen::Began) began.push_back({a->key, b->key, a, b});
}

namespace {
// Widens the tight boxes by a hair over the exact test's own tolerance (b2TestOverlap counts
// 10 * b2_epsilon as touching), so the sweep never drops a pair that test would keep.
constexpr float kTightMargin = 1e-4f;  // world units
}  // namespace

namespace {

// Exact overlap of two plain shapes: the distance between their cores against the sum of
// their radii, with the tolerance b2TestOverlap allows.
bool PlainOverlap(const PhysicsWorld::SweepBox& p, const PhysicsWorld::SweepBox& q) {
  const float dx =
      std::max(0.0f, std::max(p.core.lowerBound.x - q.core.upperBound.x, q.core.lowerBound.x - p.core.upperBound.x));
  const float dy =
      std::max(0.0f, std::max(p.core.lowerBound.y - q.core.upperBound.y, q.core.lowerBound.y - p.core.upperBound.y));
  const float reach = p.radius + q.radius + 10.0f * b2_epsilon;
  return dx * dx + dy * dy < reach * reach;
}

// Fills the core of `e` when its shape is a circle or a box along the world's axes.
void FindPlainCore(PhysicsWorld::SweepBox& e, const b2Transform& xf) {
  e.plain = false;
  const b2Shape* shape = e.fixture->GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* c = static_cast<const b2CircleShape*>(shape);
    const b2Vec2 centre = b2Mul(xf, c->m_p);
    e.core = {centre, centre};
    e.radius = c->m_radius;
    e.plain = true;
    return;
  }
  if (shape->GetType() != b2Shape::e_polygon) return;
  const auto* poly = static_cast<const b2PolygonShape*>(shape);
  if (poly->m_count != 4) return;
  b2Vec2 v[4];
  for (int i = 0; i < 4; ++i) v[i] = b2Mul(xf, poly->m_vertices[i]);
  b2AABB box{b2Min(b2Min(v[0], v[1]), b2Min(v[2], v[3])), b2Max(b2Max(v[0], v[1]), b2Max(v[2], v[3]))};
  // Every corner on the box's corners: a rectangle along the axes.
  for (const b2Vec2& c : v)
    if ((c.x != box.lowerBound.x && c.x != box.upperBound.x) || (c.y != box.lowerBound.y && c.y != box.upperBound.y))
      return;
  e.core = box;
  e.radius = poly->m_radius;
  e.plain = true;
}

}  // namespace

void PhysicsWorld::CollectBegins() {
  pairs.NextStep();
  touchingCount = 0;
  began.clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching() && c->IsEnabled()) AddTouch(ShapeOf(c->GetFixtureA()), ShapeOf(c->GetFixtureB()));

  // Box2D only makes contacts when one side is dynamic. A kinematic or static body with a
  // Rigidbody2D still meets static colliders and other such bodies: those pairs are found
  // here, by sweeping the shapes' tight boxes along the axis the shapes spread over most
  // (each pair once, in one pass), then tested exactly. Without such a body there is
  // nothing to sweep.
  sweep.clear();
  swept.clear();
  if (anyStillRigid) {
    b2Vec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    for (PhysicsBody* b : bodies) {
      if (!b->body || b->body->GetType() == b2_dynamicBody) continue;  // parked: far from all
      const b2Transform& xf = b->body->GetTransform();
      for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, 0);
        box.lowerBound -= b2Vec2(kTightMargin, kTightMargin);
        box.upperBound += b2Vec2(kTightMargin, kTightMargin);
        lo = b2Min(lo, box.lowerBound);
        hi = b2Max(hi, box.upperBound);
        SweepBox& e = sweep.emplace_back();
        e.box = box;
        e.fixture = f;
        e.body = b->body;
        e.rigid = b->hasRigidbody;
        FindPlainCore(e, xf);
      }
    }
    const bool alongY = hi.y - lo.y > hi.x - lo.x;
    for (SweepBox& e : sweep) {
      e.from = alongY ? e.box.lowerBound.y : e.box.lowerBound.x;
      e.to = alongY ? e.box.upperBound.y : e.box.upperBound.x;
    }
    std::sort(sweep.begin(), sweep.end(), [](const SweepBox& p, const SweepBox& q) { return p.from < q.from; });
    for (std::size_t i = 0; i < sweep.size(); ++i) {
      const SweepBox& p = sweep[i];
      for (std::size_t j = i + 1; j < sweep.size() && sweep[j].from <= p.to; ++j) {
        const SweepBox& q = sweep[j];
        if ((!p.rigid && !q.rigid) || p.body == q.body || !b2TestOverlap(p.box, q.box)) continue;
        const bool overlap = p.plain && q.plain ? PlainOverlap(p, q)
                                                : b2TestOverlap(p.fixture->GetShape(), 0, q.fixture->GetShape(), 0,
                                                                p.body->GetTransform(), q.body->GetTransform());
        if (overlap) swept.emplace_back(ShapeOf(p.fixture), ShapeOf(q.fixture));
      }
    }
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < swept.size(); ++i) {
      if (i + kAhead < swept.size()) {
        const PhysicsShape* a = swept[i + kAhead].first;
        const PhysicsShape* b = swept[i + kAhead].second;
        if (a && b) pairs.Prefetch(std::min(a->key, b->key), std::max(a->key, b->key));
      }
      AddTouch(swept[i].first, swept[i].second);
    }
  }

  // A pair begins when it touches now and did not after the previous step. Delivered in
  // the order of the pairs' keys.
  std::sort(began.begin(), began.end());
  begins.clear();
  for (const Touch& t : began)
    begins.push_back({t.a->collider, t.b->collider, t.a->owner->meetVelocity, t.b->owner->meetVelocity,
                      t.a->params.isTrigger || t.b->params.isTrigger});
}

namespace {

// Tells every component of `target` that `ours` began touching `other`. Every call checks
// again that both colliders and the object are still there and the object still active,
// since the calls before it may have changed the scene.
void NotifyObject(Runtime& runtime, const Ref<Object>& target, const Ref<Collider2D>& ours,
                  const Ref<Collider2D>& other, Vec2 relativeVelocity, bool trigger) {
  const Object* first = target.get();
  if (!first) return;
  const std::size_t count = first->components().size();
  for (std::size_t k = 0; k < count; ++k) {
    Object* o = target.get();
    Collider2D* mine = ours.get();
    Collider2D* theirs = other.get();
    if (!o || !mine || !theirs || !o->activeInHierarchy() || k >= o->components().size()) return;
    Component& c = *o->components()[k];
    if (!c.awoken()) continue;
    if (trigger) {
      runtime.Guarded(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(*theirs); });
    } else {
      Collision2D collision;
      collision.collider = theirs;
      collision.otherCollider = mine;
      collision.relativeVelocity = relativeVelocity;
      runtime.Guarded(c, "OnCollisionEnter2D", [&] { c.OnCollisionEnter2D(collision); });
    }
  }
}

// One side of a begun pair: the collider's object, and the body's object when the collider
// sits on a child of it.
void NotifySide(Runtime& runtime, const Ref<Collider2D>& ours, const Ref<Collider2D>& other, Vec2 relativeVelocity,
                bool trigger) {
  Collider2D* mine = ours.get();
  if (!mine) return;
  const Ref<Object> own(mine->gameObject());
  Ref<Object> bodyObject;
  if (const Rigidbody2D* rb = mine->attachedRigidbody(); rb && &rb->gameObject() != &mine->gameObject())
    bodyObject = Ref<Object>(rb->gameObject());
  NotifyObject(runtime, own, ours, other, relativeVelocity, trigger);
  if (bodyObject) NotifyObject(runtime, bodyObject, ours, other, relativeVelocity, trigger);
}

}  // namespace

void PhysicsWorld::Deliver(Runtime& runtime) {
  for (std::size_t i = 0; i < begins.size(); ++i) {
    const Begin& e = begins[i];
    NotifySide(runtime, e.a, e.b, e.velocityB - e.velocityA, e.trigger);
    NotifySide(runtime, e.b, e.a, e.velocityA - e.velocityB, e.trigger);
  }
  begins.clear();
}

void PhysicsWorld::Step(Runtime& runtime, Vec2 gravity, int parkFrom) {
  const bool nothingPhysical = runtime.ComponentsOfKind(ComponentKind::PhysicsBody).empty() &&
                               runtime.ComponentsOfKind(ComponentKind::PhysicsShape).empty();
  if (!prepareStarted) {
    // The first step: the world is empty. A scene with nothing physical (the menu) has it
    // prepared on a thread meanwhile; one with bodies or colliders prepares it now.
    prepareStarted = true;
    if (!nothingPhysical) {
      Prepare();
    } else {
      preparer = std::thread([this] { Prepare(); });
    }
  }
  if (preparer.joinable()) {
    // Still being prepared, the world holds nothing: a scene with nothing physical steps
    // as an empty world does, one with bodies or colliders waits for it.
    if (nothingPhysical) {
      ++steps;
      return;
    }
    Ready();
  }
  world.SetGravity({gravity.x, gravity.y});
  Sync(runtime, parkFrom);
  world.Step(Time::fixedDeltaTime, kVelocityIterations, kPositionIterations);
  ++steps;
  WriteBack(runtime.ComponentsOfKind(ComponentKind::PhysicsBody));
  CollectBegins();
  Deliver(runtime);
}

// ---- The runtime system ------------------------------------------------------------------

Physics2D::Physics2D() : world_(std::make_unique<PhysicsWorld>(gravity)) {}

Physics2D::~Physics2D() = default;

void Physics2D::OnPhysics(Runtime& runtime, float scaledDeltaSeconds) {
  if (!(scaledDeltaSeconds > 0.0f) || !std::isfinite(scaledDeltaSeconds)) return;
  PhysicsWorld& w = *world_;
  w.accumulator += scaledDeltaSeconds;
  const double step = Time::fixedDeltaTime;
  const int cap = std::max(1, maxStepsPerFrame);
  int ran = 0;
  while (w.accumulator + kStepSlack >= step) {
    if (ran == cap) {
      w.accumulator = 0.0;  // the rest of a long frame is dropped
      break;
    }
    w.Step(runtime, gravity, parkStaticsFrom);
    w.accumulator -= step;
    ++ran;
  }
  if (w.accumulator < 0.0) w.accumulator = 0.0;
}

void Physics2D::OnObjectDestroyed(Runtime&, Object& object) { world_->OnObjectDestroyed(object); }

void Physics2D::Step(Runtime& runtime) { world_->Step(runtime, gravity, parkStaticsFrom); }

long long Physics2D::stepCount() const { return world_->steps; }
double Physics2D::timeToNextStep() const { return std::max(0.0, Time::fixedDeltaTime - world_->accumulator); }
int Physics2D::bodyCount() const {
  world_->Ready();
  return static_cast<int>(world_->bodies.size());
}
int Physics2D::shapeCount() const {
  world_->Ready();
  return static_cast<int>(world_->shapes.size());
}
int Physics2D::touchingPairCount() const { return world_->touchingCount; }
int Physics2D::parkedBodyCount() const { return world_->parkedCount; }
int Physics2D::sweptShapeCount() const {
  world_->Ready();
  return static_cast<int>(world_->sweep.size());
}

}  // namespace slant
