#pragma once
// Object: a scene object with a name, a tag, an active flag, a place in the hierarchy,
// a transform and its components. The runtime owns every object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace slant {

class Runtime;

class Object : public Handled {
 public:
  static constexpr const char* kKindName = "Object";

  Object(Runtime& runtime, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  // Compared exactly, case included.
  std::string tag;
  bool CompareTag(std::string_view t) const { return tag == t; }

  // The object's own active flag ("shown").
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  // Active when it and all its parents are.
  bool activeInHierarchy() const;

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents keeping the local position as it is (nullptr makes it a root).
  void SetParent(Object* parent);

  // Transform. Local values are relative to the parent.
  Vec3 localPosition{};
  float localRotation = 0.0f;  // degrees about the depth axis
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  float rotation() const;  // world rotation, degrees
  void SetRotation(float worldDegrees);
  // Moves along the object's own axes (its rotation applied to `delta`).
  void Translate(Vec3 delta);
  // Moves in world axes.
  void TranslateWorld(Vec3 delta) { SetPosition(position() + delta); }
  // Product of the scales of this object and its parents, per axis.
  Vec3 lossyScale() const;

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Runtime& runtime() const { return *runtime_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Runtime;
  void Attach(std::unique_ptr<Component> c);

  Runtime* runtime_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool dontDestroyOnLoad_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace slant
