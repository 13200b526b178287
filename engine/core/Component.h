#pragma once
// Component: behaviour attached to a scene object. The runtime calls the lifecycle
// operations below at fixed moments of the frame; see Runtime.h for the order.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace slant {

class Object;
class Runtime;
class Input;
class Platform;
class PrefStore;
class Collider2D;
struct Collision2D;
struct Template;

// Declares a component's kind name (used in log lines and missing-reference errors).
#define SLANT_COMPONENT(Name)                     \
 public:                                          \
  static constexpr const char* kKindName = #Name; \
  const char* TypeName() const override { return kKindName; }

// What an engine component is, as a set of flags: set once when it is made (a subclass
// keeps its base's marks and adds its own), so the engine's systems pick their components
// out of a list by testing a mark, as Box2D switches on a shape's type, not by casting.
enum class ComponentKind : std::uint16_t {
  None = 0,
  PhysicsBody = 1 << 0,     // Rigidbody2D
  PhysicsShape = 1 << 1,    // Collider2D, any shape
  CircleShape = 1 << 2,     // CircleCollider2D
  BoxShape = 1 << 3,        // BoxCollider2D
  UIRect = 1 << 4,          // RectTransform
  UIImage = 1 << 5,         // Image
  UIText = 1 << 6,          // Text
  UIButton = 1 << 7,        // Button
  PointerHandler = 1 << 8,  // a component that is also a PointerHandler
  Sprite = 1 << 9,          // Sprite
  Camera = 1 << 10,         // Camera
};
constexpr ComponentKind operator|(ComponentKind a, ComponentKind b) {
  return static_cast<ComponentKind>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}

class Component;

// Puts a kind mark on the component it is a member of, when that is made.
struct KindMark {
  KindMark(Component& c, ComponentKind kind);
};

// Marks an engine class with its kind, after SLANT_COMPONENT. GetComponent<Class> and
// FindObjectOfType<Class> then test the mark instead of casting.
#define SLANT_KIND(Class, Kind)                                   \
 public:                                                          \
  static constexpr ::slant::ComponentKind kKind = Kind;           \
  using KindClass = Class;                                        \
                                                                  \
 private:                                                         \
  [[no_unique_address]] ::slant::KindMark kindMark_{*this, Kind}; \
                                                                  \
 public:

// True when T carries a kind mark of its own (not only one inherited from a base).
template <typename T>
concept MarkedKind = requires {
  typename T::KindClass;
}
&&std::is_same_v<typename T::KindClass, T>;

class Component : public Handled {
 public:
  static constexpr const char* kKindName = "Component";
  // Every component lives in the kept blocks (a class of its own does not change that).
  SLANT_BLOCK_STORAGE
  ~Component() override = default;
  virtual const char* TypeName() const = 0;

  // When the component is created (its object active); after the scene or template that
  // made it has set every field.
  virtual void Awake() {}
  // Once, before the first Update.
  virtual void Start() {}
  // Every frame, also while the time scale is 0.
  virtual void Update() {}
  // Every frame, after every Update.
  virtual void LateUpdate() {}
  // A 2D trigger contact began with `other`.
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  // A 2D (non-trigger) collision began.
  virtual void OnCollisionEnter2D(Collision2D& collision) { (void)collision; }
  // The app went to the background (`paused` true: a call came in, the player switched
  // away) or came back to the foreground (false). Delivered between frames.
  virtual void OnApplicationPause(bool paused) { (void)paused; }

  // Disabled components get no Start, Update or LateUpdate.
  bool enabled = true;

  Object& gameObject() const { return *object_; }
  // The object's transform lives on the object itself.
  Object& transform() const { return *object_; }
  Runtime& runtime() const;
  Input& input() const;
  Platform& platform() const;
  PrefStore& prefs() const;

  // Shortcuts to the runtime for the operations components use most.
  void LoadScene(std::string_view name) const;
  void LoadScene(int index) const;
  void Destroy(Object& target) const;
  void Destroy(Object& target, float delaySeconds) const;
  Object* Instantiate(const Template& t, Vec3 worldPosition) const;

  ComponentKind kinds() const { return kinds_; }
  // True when the component carries any of the marks in `kind`.
  bool Is(ComponentKind kind) const {
    return (static_cast<std::uint16_t>(kinds_) & static_cast<std::uint16_t>(kind)) != 0;
  }

  // Lifecycle bookkeeping, owned by the runtime.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Object;
  friend class Runtime;
  friend struct KindMark;
  // With `enabled`, the flags fill the eight bytes before the object: a component's own
  // fields start at its 32nd byte.
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  // Whether the class overrides Update / LateUpdate: decided once, when it is added.
  bool updates_ = false;
  bool lateUpdates_ = false;
  ComponentKind kinds_ = ComponentKind::None;
  Object* object_ = nullptr;
};

inline KindMark::KindMark(Component& c, ComponentKind kind) { c.kinds_ = c.kinds_ | kind; }

}  // namespace slant
