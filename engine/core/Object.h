#pragma once
// Object: a scene object with a name, a tag, an active flag, a place in the hierarchy,
// a transform and its components. The runtime owns every object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace slant {

class Runtime;

class Object : public Handled {
  // First, so that with the transform below they fill the object's first cache line (an
  // object starts on one): the frame's walks over sprites and colliders read these and the
  // transform of every object, and nothing else of most.
  bool activeSelf_ : 1 = true;
  // activeInHierarchy(), cached until SetActive or a re-parenting here or above clears it.
  mutable bool activeKnown_ : 1 = false;
  mutable bool activeInHierarchy_ : 1 = false;
  bool destroyPending_ : 1 = false;
  bool dontDestroyOnLoad_ : 1 = false;
  // The marks of its components, together.
  ComponentKind kindsHeld_ = ComponentKind::None;

 public:
  static constexpr const char* kKindName = "Object";
  // Objects and their lists of children and components live in the kept blocks; an object
  // in whole cache lines of its own.
  SLANT_LINE_BLOCK_STORAGE
  using ObjectList = std::vector<Object*, BlockAllocator<Object*>>;
  using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;

  Object(Runtime& runtime, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  // The object's own active flag ("shown").
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  // Active when it and all its parents are.
  bool activeInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : FindActiveInHierarchy(); }

  Object* parent() const { return parent_; }
  const ObjectList& children() const { return children_; }
  // Re-parents keeping the local position as it is (nullptr makes it a root).
  void SetParent(Object* parent);

  // Transform. Local values are relative to the parent.
  Vec3 localPosition{};
  // Orientation: angles in degrees about x, y and z, applied z first, then x, then y, each
  // about the parent's axes (EulerToMatrix in Math.h). The 2D parts turn about z only; a
  // character on the ground turns about y.
  Vec3 localEulerAngles{};
  Vec3 localScale{1, 1, 1};

 private:
  Object* parent_ = nullptr;  // the end of the first line

 public:
  // The turn about z, in degrees: the same number as localEulerAngles.z, for the 2D parts.
  float& localRotation = localEulerAngles.z;
  // Compared exactly, case included.
  std::string tag;

  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  // World turn about z, in degrees. While no object up the chain is turned about x or y it
  // is the sum of the chain's turns about z, exactly as the 2D parts add them.
  float rotation() const;
  // Sets the world turn about z, keeping any world turns about x and y.
  void SetRotation(float worldDegrees);
  // World orientation as angles about x, y and z in degrees (applied as localEulerAngles).
  Vec3 eulerAngles() const;
  // Replaces the world orientation.
  void SetEulerAngles(Vec3 worldDegrees);
  // World orientation as a rotation matrix.
  Mat3 rotationMatrix() const;
  // The object's own axes in world space, unit length: +z, +x and +y turned by its rotation.
  Vec3 forward() const { return rotationMatrix() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotationMatrix() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotationMatrix() * Vec3{0, 1, 0}; }
  // Moves along the object's own axes (its rotation applied to `delta`), so
  // Translate({0, 0, d}) walks d units forward.
  void Translate(Vec3 delta);
  // Moves in world axes.
  void TranslateWorld(Vec3 delta) { SetPosition(position() + delta); }
  // Product of the scales of this object and its parents, per axis.
  Vec3 lossyScale() const;

  // position(), rotation() and lossyScale() at once, the same numbers bit for bit. A root,
  // or a child of an untilted root, is placed from the two objects' own fields in one go:
  // the frame's walks over sprites and colliders ask this of every object in them.
  struct Pose {
    Vec3 position;
    float rotation;
    Vec3 scale;
  };
  Pose WorldPose() const {
    if (!parent_) return {localPosition, localEulerAngles.z, localScale};
    const Object& p = *parent_;
    // Deeper, or turned about x or y: the general walks.
    if (p.parent_ || p.localEulerAngles.x != 0.0f || p.localEulerAngles.y != 0.0f || localEulerAngles.x != 0.0f ||
        localEulerAngles.y != 0.0f)
      return ChainPose();
    // As position(), rotation() and lossyScale() compute them with a root for parent.
    const Vec3 ps = p.localScale;
    const Vec3 scaled{localPosition.x * ps.x, localPosition.y * ps.y, localPosition.z * ps.z};
    return {p.localPosition + RotateZ(scaled, p.localEulerAngles.z),
            localEulerAngles.z + p.localEulerAngles.z,
            {localScale.x * ps.x, localScale.y * ps.y, localScale.z * ps.z}};
  }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // Whether the class (or a base between it and Component) overrides the per-frame
    // ticks: then &T::Update names that class's member, not Component's.
    owned->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    owned->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    // A mixin interface the engine delivers to (PointerHandler) marks its class too.
    if constexpr (requires { T::kMixinKind; }) owned->kinds_ = owned->kinds_ | T::kMixinKind;
    Attach(std::move(owned));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    if constexpr (MarkedKind<T>) {
      if (!Holds(T::kKind)) return nullptr;
      for (auto& c : components_)
        if (!c->destroyed_ && c->Is(T::kKind)) return static_cast<T*>(c.get());
    } else {
      for (auto& c : components_)
        if (!c->destroyed_)
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // The first live component carrying `kind`, or nullptr.
  Component* FindComponent(ComponentKind kind) const {
    if (!Holds(kind)) return nullptr;
    for (auto& c : components_)
      if (!c->destroyed_ && c->Is(kind)) return c.get();
    return nullptr;
  }
  const ComponentList& components() const { return components_; }
  // True when a component of this object carries any of the marks in `kind`. Components
  // leave only with their object, so the marks of every component ever added hold.
  bool Holds(ComponentKind kind) const {
    return (static_cast<std::uint16_t>(kindsHeld_) & static_cast<std::uint16_t>(kind)) != 0;
  }

  Runtime& runtime() const { return *runtime_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Runtime;
  void Attach(std::unique_ptr<Component> c);
  // True when this object or one up the chain is turned about x or y.
  bool Tilted() const;
  bool FindActiveInHierarchy() const;
  Pose ChainPose() const;
  // Forgets the cached hierarchy flag of this object and everything below it.
  void ForgetActiveInHierarchy();

  Runtime* runtime_;
  std::string name_;
  // While a root: its place among the roots (they are kept in increasing order).
  std::uint64_t rootSerial_ = 0;
  ObjectList children_;
  ComponentList components_;
};

}  // namespace slant
