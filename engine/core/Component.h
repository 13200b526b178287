#pragma once
// Component: behaviour attached to a scene object. The runtime calls the lifecycle
// operations below at fixed moments of the frame; see Runtime.h for the order.
#include <cstdint>
#include <string_view>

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

// Engine component families that a module picks out of the runtime's component list every
// step; the mark spares it a cast per component.
enum class ModuleKind : std::uint8_t { None, PhysicsBody, PhysicsShape };

class Component : public Handled {
 public:
  static constexpr const char* kKindName = "Component";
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

  ModuleKind moduleKind() const { return moduleKind_; }

  // Lifecycle bookkeeping, owned by the runtime.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  // Set once by an engine family's base class constructor.
  void SetModuleKind(ModuleKind kind) { moduleKind_ = kind; }

 private:
  friend class Object;
  friend class Runtime;
  Object* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  ModuleKind moduleKind_ = ModuleKind::None;
};

}  // namespace slant
