/*
 * Keeps an object's place in the hierarchy and works out its world transform from local values
 * along the parent chain. World transforms are not cached, so they are recomputed on each query;
 * the active flag is cached and forgotten when it or the parent changes. Rotation takes one of two
 * routes: sums of z turns while the chain is untilted, matrices otherwise.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace slant {

Object::Object(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  ForgetActiveInHierarchy();
  if (active && activeInHierarchy()) runtime_->OnObjectActivated(*this);
}

bool Object::FindActiveInHierarchy() const {
  // An object that is itself off is false without asking its parent, so it can be known below an
  // unknown parent; that answer holds whatever the parents do.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
  activeKnown_ = true;
  return activeInHierarchy_;
}

void Object::ForgetActiveInHierarchy() {
  // A subtree already forgotten has nothing known below it either: every known flag
  // below a node was computed through it.
  if (!activeKnown_) return;
  activeKnown_ = false;
  for (Object* child : children_) child->ForgetActiveInHierarchy();
}

void Object::SetParent(Object* parent) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    runtime_->RemoveRoot(*this);
  }
  parent_ = parent;
  ForgetActiveInHierarchy();
  if (parent_)
    parent_->children_.push_back(this);
  else
    runtime_->AddRoot(*this);
  // Also runs when the object was active before the move, so the runtime can be told of the same
  // object again.
  if (activeInHierarchy()) runtime_->OnObjectActivated(*this);
}

Vec3 Object::lossyScale() const {
  Vec3 s = localScale;
  for (const Object* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Object::Pose Object::ChainPose() const { return {position(), rotation(), lossyScale()}; }

bool Object::Tilted() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->localEulerAngles.x != 0.0f || o->localEulerAngles.y != 0.0f) return true;
  return false;
}

Mat3 Object::rotationMatrix() const {
  Mat3 r = EulerToMatrix(localEulerAngles);
  // Each parent multiplies from the left, so the object's own turn applies first and the root's
  // last.
  for (const Object* p = parent_; p; p = p->parent_) r = EulerToMatrix(p->localEulerAngles) * r;
  return r;
}

// Scales, turns, then shifts the local position. With a parent at (10, 0, 0), turned 90 degrees
// and scaled by 2, local (1, 0, 0) lands at (10, 2, 0).
Vec3 Object::position() const {
  if (!parent_) return localPosition;
  const Vec3 ps = parent_->lossyScale();
  const Vec3 scaled{localPosition.x * ps.x, localPosition.y * ps.y, localPosition.z * ps.z};
  if (!parent_->Tilted()) return parent_->position() + RotateZ(scaled, parent_->rotation());
  return parent_->position() + parent_->rotationMatrix() * scaled;
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vec3 rel = parent_->Tilted() ? parent_->rotationMatrix().Transposed() * (world - parent_->position())
                                     : RotateZ(world - parent_->position(), -parent_->rotation());
  const Vec3 ps = parent_->lossyScale();
  // On an axis where the parents' scale is 0 no local value can reach the target, so 0 is stored
  // instead of dividing by zero.
  localPosition = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
}

float Object::rotation() const {
  // rotation() and eulerAngles() call each other, but on opposite answers from Tilted(), so they
  // don't recurse without end.
  if (Tilted()) return eulerAngles().z;
  float r = localRotation;
  for (const Object* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

void Object::SetRotation(float worldDegrees) {
  if (Tilted()) {
    const Vec3 e = eulerAngles();
    SetEulerAngles({e.x, e.y, worldDegrees});
    return;
  }
  localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 Object::eulerAngles() const {
  if (!parent_) return localEulerAngles;
  if (!Tilted()) return {0.0f, 0.0f, rotation()};
  return MatrixToEuler(rotationMatrix());
}

void Object::SetEulerAngles(Vec3 worldDegrees) {
  if (!parent_) {
    localEulerAngles = worldDegrees;
  } else if (!parent_->Tilted() && worldDegrees.x == 0.0f && worldDegrees.y == 0.0f) {
    // Subtracting keeps the angle as given, without the wrapping of MatrixToEuler: 370 under a
    // parent at 30 stores 340.
    localEulerAngles = {0.0f, 0.0f, worldDegrees.z - parent_->rotation()};
  } else {
    localEulerAngles = MatrixToEuler(parent_->rotationMatrix().Transposed() * EulerToMatrix(worldDegrees));
  }
}

// The delta is turned but not scaled: at 90 degrees, (1, 0, 0) moves one world unit along +y.
void Object::Translate(Vec3 delta) {
  if (!Tilted()) {
    SetPosition(position() + RotateZ(delta, rotation()));
    return;
  }
  SetPosition(position() + rotationMatrix() * delta);
}

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  kindsHeld_ = kindsHeld_ | c->kinds();
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Comes last, so the runtime sees the component with its object set, its marks counted and its
  // place in the list taken.
  runtime_->OnComponentAttached(ref);
}

}  // namespace slant
