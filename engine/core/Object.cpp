#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace slant {

Object::Object(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (active && activeInHierarchy()) runtime_->OnObjectActivated(*this);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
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
  if (parent_)
    parent_->children_.push_back(this);
  else
    runtime_->AddRoot(*this);
  if (activeInHierarchy()) runtime_->OnObjectActivated(*this);
}

Vec3 Object::lossyScale() const {
  Vec3 s = localScale;
  for (const Object* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Vec3 Object::position() const {
  if (!parent_) return localPosition;
  const Vec3 ps = parent_->lossyScale();
  const Vec3 scaled{localPosition.x * ps.x, localPosition.y * ps.y, localPosition.z * ps.z};
  return parent_->position() + RotateZ(scaled, parent_->rotation());
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vec3 rel = RotateZ(world - parent_->position(), -parent_->rotation());
  const Vec3 ps = parent_->lossyScale();
  localPosition = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
}

float Object::rotation() const {
  float r = localRotation;
  for (const Object* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

void Object::SetRotation(float worldDegrees) { localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f); }

void Object::Translate(Vec3 delta) { SetPosition(position() + RotateZ(delta, rotation())); }

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  runtime_->OnComponentAttached(ref);
}

}  // namespace slant
