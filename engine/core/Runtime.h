#pragma once
// The runtime: owns every scene object, runs the frame loop and loads scenes.
//
// One frame, in order:
//   1. Start for every enabled component that has not started (creation order; only the
//      components still waiting for their Start are walked).
//   2. Input: systems read the frame's events (button clicks call their handlers).
//   3. Physics: fixed steps of 1/50 s of scaled time, contact notices after each step.
//   4. Update for every active, enabled component, then LateUpdate (creation order; only
//      the components whose class overrides the tick are walked).
//   5. End of frame: destroyed objects go, due delayed destroys go, then a requested
//      scene load happens (its objects get Awake now, Start next frame). While systems
//      are told of destroyed objects and those are erased the runtime is locked: Destroy,
//      CreateObject, Instantiate and LoadScene are refused then, with a logged error.
//   6. Render.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace slant {

class Platform;
class PrefStore;

// How many kind marks a component may carry, and a mark's place among them.
inline constexpr std::size_t kKindMarks = 16;
constexpr bool SingleMark(ComponentKind kind) { return std::has_single_bit(static_cast<std::uint16_t>(kind)); }
constexpr std::size_t MarkIndex(ComponentKind kind) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<std::uint16_t>(kind)));
}

// An engine module that takes part in the frame (physics, UI input, rendering).
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void OnInput(Runtime&) {}
  // Called once per frame with the frame's scaled time (0 while frozen).
  virtual void OnPhysics(Runtime&, float scaledDeltaSeconds) { (void)scaledDeltaSeconds; }
  virtual void OnRender(Runtime&) {}
  // An object is about to be destroyed (its components still exist).
  virtual void OnObjectDestroyed(Runtime&, Object&) {}
};

// A walk over a kind's list (ComponentsOfKind) reads each component and its object, which
// lie apart in memory. Called at each step of such a walk, this asks for the component
// `kFar` steps ahead, and for the object of the one `kNear` ahead (its component asked for
// earlier), so both are on their way before the walk reaches them. `lines`: how many 64-byte
// lines of the component the walk reads; `kObjectLines`, of the object.
template <std::size_t kNear = 6, std::size_t kFar = 12, int kObjectLines = 1>
inline void PrefetchAhead(const std::vector<Component*>& list, std::size_t i, int lines = 2) {
  if (i + kFar < list.size()) {
    const char* far = reinterpret_cast<const char*>(list[i + kFar]);
    for (int k = 0; k < lines; ++k) __builtin_prefetch(far + 64 * k);
  }
  if (i + kNear < list.size()) {
    const char* near = reinterpret_cast<const char*>(&list[i + kNear]->gameObject());
    for (int k = 0; k < kObjectLines; ++k) __builtin_prefetch(near + 64 * k);
  }
}

class Runtime {
 public:
  Runtime(Platform& platform, PrefStore& prefs);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Scene list, fixed at start-up; the order is the index order.
  void RegisterScene(std::string name, SceneBuilder build);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int SceneIndex(std::string_view name) const;  // -1 when unknown
  // Builds a scene at once (start-up only; running code uses LoadScene).
  bool BootScene(int index);

  // Runs one whole frame of `realDeltaSeconds` of real time.
  void Frame(float realDeltaSeconds);

  // Tells every active, enabled component that the app went to the background (`paused`
  // true) or came back (false): OnApplicationPause, in creation order, each call guarded.
  // The platform host calls it between frames.
  void NotifyApplicationPause(bool paused);

  // Deferred: records the request; it takes effect at the end of the frame. A second
  // request in the same frame replaces the first (logged, naming both).
  void LoadScene(std::string_view name);
  void LoadScene(int index);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  bool loadPending() const { return pendingLoad_ >= 0; }
  // Scene loads done at the end of a frame so far (the boot scene not counted).
  std::uint64_t sceneLoads() const { return sceneLoads_; }

  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Builds `t` in the running scene at `worldPosition`, rotation 0. nullptr when `t` is
  // unassigned.
  Object* Instantiate(const Template& t, Vec3 worldPosition);
  // Builds `copies` copies of `t` and takes them apart at once, unseen: no component
  // wakes, no system hears of them and the random generator is left as it was, so the
  // game goes on exactly as without the call. Later copies of `t` then reuse their storage
  // instead of allocating: a spawner calls it as its scene starts, for the copies it can
  // have alive at once.
  void Reserve(const Template& t, int copies);
  // Destroys the object and its children at the end of this frame.
  void Destroy(Object& target);
  // Destroys after `delaySeconds` of scaled time.
  void Destroy(Object& target, float delaySeconds);
  void DontDestroyOnLoad(Object& target);

  // The first active, enabled component of type T in the loaded objects.
  template <typename T>
  T* FindObjectOfType() const {
    if constexpr (MarkedKind<T>) {
      if constexpr (SingleMark(T::kKind)) {
        for (Component* c : ComponentsOfKind(T::kKind))
          if (!c->destroyed_ && c->enabled && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
      }
    }
    for (Component* c : components_) {
      if (c->destroyed_ || !c->enabled) continue;
      if constexpr (MarkedKind<T>) {
        if (c->Is(T::kKind) && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
      } else if (c->gameObject().activeInHierarchy()) {
        if (auto* t = dynamic_cast<T*>(c)) return t;
      }
    }
    return nullptr;
  }
  Object* Find(std::string_view objectName) const;

  // Systems take part in the frame; the runtime owns them.
  template <typename S, typename... Args>
  S& AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  // How many systems have been added: a system waiting for another asks again only when
  // this grows.
  std::size_t systemCount() const { return systems_.size(); }
  template <typename S>
  S* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // Runs `f` as operation `op` of `c`: an exception ends the call and is logged at error
  // level with the component and operation; the frame goes on.
  template <typename F>
  void Guarded(Component& c, const char* op, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogFailure(c, op, e.what());
    } catch (...) {
      LogFailure(c, op, "unknown exception");
    }
  }

  Input& input() { return input_; }
  Platform& platform() const { return platform_; }
  PrefStore& prefs() const { return prefs_; }

  // Root objects, in creation order (children hang off them).
  const std::vector<Object*>& roots() const { return roots_; }
  // Every live component, in creation order.
  const std::vector<Component*>& components() const { return components_; }
  // The live components carrying `kind`, which must be a single mark, in creation order:
  // a system walks its own kind's list, not every component.
  const std::vector<Component*>& ComponentsOfKind(ComponentKind kind) const {
    SLANT_ASSERT(SingleMark(kind), "ComponentsOfKind takes a single kind mark");
    return byKind_[MarkIndex(kind)];
  }
  // Fills `out` with the roots whose trees hold a live component carrying `kind` (a single
  // mark), in the order of roots(); the rest of the scene is not walked.
  void RootsHolding(ComponentKind kind, std::vector<Object*>& out) const;
  std::size_t objectCount() const { return objects_.size(); }

  // True while the runtime tells systems of destroyed objects and erases them (the end of
  // the frame, and its own end). Destroy, CreateObject, Instantiate and LoadScene are
  // refused then, with a logged error: the lists they would change are being walked.
  bool locked() const { return locked_; }

 private:
  friend class Object;
  friend class Scene;
  void OnComponentAttached(Component& c);
  void OnObjectActivated(Object& o);
  void AwakeTree(Object& o);
  void CallAwake(Component& c);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void MarkDestroy(Object& o);
  void FlushDestroyed();
  void DoLoad(int index);
  void RequestLoad(int index);
  void RemoveRoot(Object& o);
  void AddRoot(Object& o);
  void LogFailure(Component& c, const char* op, const char* what);
  // Logs that `call` was refused because the runtime is locked, and returns true. Callers
  // test `locked_` first, so the call's text is built only when it is refused.
  bool Refuse(const std::string& call) const;

  Platform& platform_;
  PrefStore& prefs_;
  Input input_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  int activeScene_ = -1;
  int pendingLoad_ = -1;
  std::uint64_t sceneLoads_ = 0;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Component*> components_;
  // The components whose class overrides Update, and LateUpdate; creation order.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  // The components that have not started yet (disabled ones, and those of inactive
  // objects, wait here); creation order.
  std::vector<Component*> unstarted_;
  // Per kind mark, the live components carrying it; creation order.
  std::array<std::vector<Component*>, kKindMarks> byKind_;
  std::uint64_t nextRootSerial_ = 1;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> spareAwake_;  // the last batch's buffer, kept for the next
  std::vector<Object*> destroyQueue_;
  std::vector<Object*> refused_;                // made while locked; destroyed after
  std::vector<std::unique_ptr<Object>> scrap_;  // objects being deleted, out of objects_
  struct Delayed {
    Ref<Object> target;
    double dueTime;
  };
  std::vector<Delayed> delayed_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  int buildDepth_ = 0;
  bool destroyedAny_ = false;
  bool locked_ = false;
};

}  // namespace slant
