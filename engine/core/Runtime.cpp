#include "engine/core/Runtime.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace slant {

Runtime::Runtime(Platform& platform, PrefStore& prefs) : platform_(platform), prefs_(prefs) {
  objects_.reserve(256);
  components_.reserve(512);
  // Room for what a frame of play destroys, so the end of a frame does not allocate.
  destroyQueue_.reserve(256);
  scrap_.reserve(256);
  delayed_.reserve(32);
}

Runtime::~Runtime() {
  // Objects go before the systems, so systems see every destruction. Locked throughout:
  // nothing may join the lists being taken apart.
  locked_ = true;
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(*this, *objects_[i]);
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  unstarted_.clear();
  for (auto& list : byKind_) list.clear();
  roots_.clear();
  std::vector<std::unique_ptr<Object>> doomed;
  doomed.swap(objects_);
  doomed.clear();
  systems_.clear();
}

bool Runtime::Refuse(const std::string& call) const {
  Debug::LogError(call +
                  " refused: the runtime is removing destroyed objects; call it from a component's operation or a "
                  "system's input, physics or render step instead, not from OnObjectDestroyed or a destructor");
  return true;
}

void Runtime::RegisterScene(std::string name, SceneBuilder build) {
  scenes_.emplace_back(std::move(name), std::move(build));
}

int Runtime::SceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].first == name) return static_cast<int>(i);
  return -1;
}

const std::string& Runtime::activeSceneName() const {
  static const std::string none;
  return activeScene_ >= 0 ? scenes_[static_cast<std::size_t>(activeScene_)].first : none;
}

bool Runtime::BootScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Debug::LogError("no scene with index " + std::to_string(index));
    return false;
  }
  DoLoad(index);
  FlushDestroyed();
  return true;
}

void Runtime::LoadScene(std::string_view name) {
  if (locked_ && Refuse("LoadScene(\"" + std::string(name) + "\")")) return;
  const int index = SceneIndex(name);
  if (index < 0) {
    Debug::LogError("cannot load scene \"" + std::string(name) +
                    "\": it is not in the scene list; register it with RegisterScene at start-up");
    return;
  }
  RequestLoad(index);
}

void Runtime::LoadScene(int index) {
  if (locked_ && Refuse("LoadScene(" + std::to_string(index) + ")")) return;
  if (index < 0 || index >= sceneCount()) {
    Debug::LogError("cannot load scene " + std::to_string(index) + ": it is not in the scene list (indices 0 to " +
                    std::to_string(sceneCount() - 1) + "); register it with RegisterScene at start-up");
    return;
  }
  RequestLoad(index);
}

void Runtime::RequestLoad(int index) {
  if (pendingLoad_ >= 0 && pendingLoad_ != index)
    Debug::Log("LoadScene(\"" + scenes_[static_cast<std::size_t>(index)].first + "\") replaces the load of \"" +
               scenes_[static_cast<std::size_t>(pendingLoad_)].first + "\" requested earlier this frame; \"" +
               scenes_[static_cast<std::size_t>(index)].first + "\" is the one loaded at the end of the frame");
  pendingLoad_ = index;
}

Object& Runtime::CreateObject(std::string name, Object* parent) {
  // Refused in effect: the object is made, so the caller's reference holds, and goes at
  // the next end of frame.
  const bool refused = locked_ && Refuse("CreateObject(\"" + name + "\")");
  if (refused) Debug::LogError("CreateObject(\"" + name + "\"): the object goes again at the next end of frame");
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& o = *objects_.back();
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    AddRoot(o);
  }
  if (refused) refused_.push_back(&o);
  return o;
}

Object* Runtime::Instantiate(const Template& t, Vec3 worldPosition) {
  if (locked_ && Refuse("Instantiate(\"" + t.name + "\")")) return nullptr;
  if (!t) {
    Debug::LogError("Instantiate(" + (t.name.empty() ? std::string("a template") : "\"" + t.name + "\"") +
                    ") made nothing: the template is unassigned; assign the template field in the scene or "
                    "template that builds the caller");
    return nullptr;
  }
  BeginBuild();
  Object* made = nullptr;
  try {
    Scene scene(*this, activeSceneName(), activeScene_);
    made = &t.build(scene);
    made->SetPosition(worldPosition);
    made->SetEulerAngles({0, 0, 0});
  } catch (...) {
    EndBuild();
    throw;
  }
  EndBuild();
  return made;
}

void Runtime::Reserve(const Template& t, int copies) {
  if (locked_ && Refuse("Reserve(\"" + t.name + "\")")) return;
  if (!t || copies <= 0) return;
  const RandomDrawsUndone keepDraws;
  const std::size_t objectsBefore = objects_.size(), rootsBefore = roots_.size(), componentsBefore = components_.size(),
                    updatersBefore = updaters_.size(), lateBefore = lateUpdaters_.size(),
                    awakeBefore = pendingAwake_.size(), refusedBefore = refused_.size(),
                    unstartedBefore = unstarted_.size();
  std::array<std::size_t, kKindMarks> kindsBefore{};
  for (std::size_t k = 0; k < kKindMarks; ++k) kindsBefore[k] = byKind_[k].size();
  // The copies are built as any build is (their components wait for Awake, which never
  // comes), then leave every list again: they are the lists' last entries.
  const auto takeApart = [&] {
    --buildDepth_;
    pendingAwake_.resize(awakeBefore);
    updaters_.resize(updatersBefore);
    lateUpdaters_.resize(lateBefore);
    components_.resize(componentsBefore);
    unstarted_.resize(unstartedBefore);
    for (std::size_t k = 0; k < kKindMarks; ++k) byKind_[k].resize(kindsBefore[k]);
    roots_.resize(rootsBefore);
    refused_.resize(refusedBefore);
    const auto made = objects_.begin() + static_cast<std::ptrdiff_t>(objectsBefore);
    for (auto it = made; it != objects_.end(); ++it) {
      // A template that hung a part on an object of the scene takes it off again.
      Object* p = (*it)->parent_;
      if (p && std::find_if(made, objects_.end(), [p](const auto& m) { return m.get() == p; }) == objects_.end()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), it->get()), sib.end());
      }
    }
    objects_.resize(objectsBefore);
  };
  ++buildDepth_;
  try {
    for (int i = 0; i < copies; ++i) {
      Scene scene(*this, activeSceneName(), activeScene_);
      t.build(scene);
    }
  } catch (...) {
    takeApart();
    throw;
  }
  takeApart();
}

void Runtime::Destroy(Object& target) {
  if (locked_ && Refuse("Destroy(\"" + target.name() + "\")")) return;
  MarkDestroy(target);
}

void Runtime::Destroy(Object& target, float delaySeconds) {
  if (locked_ && Refuse("Destroy(\"" + target.name() + "\", " + std::to_string(delaySeconds) + ")")) return;
  if (delaySeconds <= 0.0f) {
    MarkDestroy(target);
    return;
  }
  delayed_.push_back({Ref<Object>(target), Time::time + delaySeconds});
}

void Runtime::DontDestroyOnLoad(Object& target) {
  // Survival is a property of the root: the whole tree goes with it.
  Object* root = &target;
  while (root->parent_) root = root->parent_;
  root->dontDestroyOnLoad_ = true;
}

Object* Runtime::Find(std::string_view objectName) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name() == objectName && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Runtime::OnComponentAttached(Component& c) {
  components_.push_back(&c);
  unstarted_.push_back(&c);
  for (auto marks = static_cast<std::uint16_t>(c.kinds_); marks != 0; marks &= static_cast<std::uint16_t>(marks - 1))
    byKind_[static_cast<std::size_t>(std::countr_zero(marks))].push_back(&c);
  if (c.updates_) updaters_.push_back(&c);
  if (c.lateUpdates_) lateUpdaters_.push_back(&c);
  if (buildDepth_ > 0)
    pendingAwake_.push_back(&c);
  else if (c.gameObject().activeInHierarchy())
    CallAwake(c);
}

void Runtime::CallAwake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
}

void Runtime::OnObjectActivated(Object& o) {
  if (buildDepth_ > 0) return;  // the build's end wakes what is active then
  AwakeTree(o);
}

void Runtime::AwakeTree(Object& o) {
  if (!o.activeSelf_) return;
  for (std::size_t i = 0; i < o.components_.size(); ++i) CallAwake(*o.components_[i]);
  for (std::size_t i = 0; i < o.children_.size(); ++i) AwakeTree(*o.children_[i]);
}

void Runtime::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Awake in creation order, for the objects that are active once the build is done.
  // The batch takes the list's buffer and the list a kept one, so neither allocates again.
  std::vector<Component*> batch;
  batch.swap(pendingAwake_);
  pendingAwake_.swap(spareAwake_);
  for (Component* c : batch)
    if (c->gameObject().activeInHierarchy()) CallAwake(*c);
  batch.clear();
  if (batch.capacity() > spareAwake_.capacity()) spareAwake_.swap(batch);
}

void Runtime::MarkDestroy(Object& o) {
  if (o.destroyPending_) return;
  o.destroyPending_ = true;
  destroyQueue_.push_back(&o);
  for (Object* child : o.children_) MarkDestroy(*child);
}

void Runtime::AddRoot(Object& o) {
  o.rootSerial_ = nextRootSerial_++;
  roots_.push_back(&o);
}

void Runtime::RootsHolding(ComponentKind kind, std::vector<Object*>& out) const {
  out.clear();
  for (Component* c : ComponentsOfKind(kind)) {
    if (c->destroyed_) continue;
    Object* root = c->object_;
    while (root->parent_) root = root->parent_;
    // The components of one tree mostly come together: skip the root just added.
    if (out.empty() || out.back() != root) out.push_back(root);
  }
  // Roots are kept in increasing serial order, so this is the order of roots().
  std::sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return a->rootSerial_ < b->rootSerial_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Runtime::RemoveRoot(Object& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end()); }

void Runtime::FlushDestroyed() {
  SLANT_ASSERT(!locked_, "destroyed objects flushed while a flush is under way");
  if (destroyQueue_.empty() || locked_) return;
  locked_ = true;
  // Systems hear of every object first, while all of them still exist.
  const std::size_t queued = destroyQueue_.size();
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i];
    for (std::size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(*this, *o);
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  SLANT_ASSERT(destroyQueue_.size() == queued, "the destroy queue changed while systems were told of it");
  for (Object* o : destroyQueue_) {
    if (o->parent_ && !o->parent_->destroyPending_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    }
  }
  destroyQueue_.clear();
  const auto gone = [](Component* c) { return c->destroyed_; };
  std::erase_if(components_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(pendingAwake_, gone);
  std::erase_if(unstarted_, gone);
  for (auto& list : byKind_)
    if (!list.empty()) std::erase_if(list, gone);
  std::erase_if(roots_, [](Object* o) { return o->destroyPending_; });
  // The objects leave the list before they are deleted: their components' destructors
  // run with the list already whole.
  // In order, in place (a stable partition would take a buffer from the heap).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->destroyPending_)
      scrap_.push_back(std::move(objects_[i]));
    else if (kept++ != i)
      objects_[kept - 1] = std::move(objects_[i]);
  }
  objects_.resize(kept);
  scrap_.clear();
  locked_ = false;
  // Objects made while locked go with the next flush.
  for (Object* o : refused_) MarkDestroy(*o);
  refused_.clear();
}

void Runtime::DoLoad(int index) {
  for (Object* root : roots_)
    if (!root->dontDestroyOnLoad_) MarkDestroy(*root);
  FlushDestroyed();
  activeScene_ = index;
  BeginBuild();
  try {
    Scene scene(*this, scenes_[static_cast<std::size_t>(index)].first, index);
    scenes_[static_cast<std::size_t>(index)].second(scene);
  } catch (const std::exception& e) {
    Debug::LogError("building scene \"" + activeSceneName() + "\" failed: " + e.what());
  }
  EndBuild();
}

void Runtime::Frame(float realDeltaSeconds) {
  Time::unscaledDeltaTime = realDeltaSeconds;
  Time::deltaTime = realDeltaSeconds * Time::timeScale;
  Time::time += Time::deltaTime;
  ++Time::frameCount;

  // 1. Start, over the components still waiting for it. Index loop: a Start may add
  // components, which start next frame. Those started leave the list after the walk.
  if (!unstarted_.empty()) {
    const std::size_t count = unstarted_.size();
    bool startedAny = false;
    for (std::size_t i = 0; i < count && i < unstarted_.size(); ++i) {
      Component* c = unstarted_[i];
      if (c->started_ || !c->awoken_ || c->destroyed_ || !c->enabled || !c->gameObject().activeInHierarchy()) continue;
      c->started_ = true;
      startedAny = true;
      Guarded(*c, "Start", [&] { c->Start(); });
    }
    if (startedAny) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
  }

  // 2. Input.
  // Index loops: a system may add another (a first banner, say) while it runs.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);

  // 3. Physics.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysics(*this, Time::deltaTime);

  // 4. Update, then LateUpdate. Components created during the frame wait for next frame.
  // Only the components whose class overrides the tick are walked; the lists keep creation
  // order, so the calls come in the same order as over every component.
  const std::size_t updCount = updaters_.size(), lateCount = lateUpdaters_.size();
  for (std::size_t i = 0; i < updCount; ++i) {
    Component* c = updaters_[i];
    if (!c->started_ || c->destroyed_ || !c->enabled || !c->gameObject().activeInHierarchy()) continue;
    Guarded(*c, "Update", [&] { c->Update(); });
  }
  for (std::size_t i = 0; i < lateCount; ++i) {
    Component* c = lateUpdaters_[i];
    if (!c->started_ || c->destroyed_ || !c->enabled || !c->gameObject().activeInHierarchy()) continue;
    Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }

  // 5. End of frame.
  FlushDestroyed();
  if (!delayed_.empty()) {
    bool any = false;
    for (auto& d : delayed_)
      if (d.dueTime <= Time::time) {
        if (Object* o = d.target.get()) MarkDestroy(*o);
        any = true;
      }
    if (any) {
      delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                    [](const Delayed& d) { return d.dueTime <= Time::time || !d.target; }),
                     delayed_.end());
      FlushDestroyed();
    }
  }
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    DoLoad(index);
    FlushDestroyed();  // objects that destroyed themselves in Awake never start
    ++sceneLoads_;
  }

  // 6. Render.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);

  input_.EndFrame();
}

void Runtime::NotifyApplicationPause(bool paused) {
  // Index loop over the components there now: a handler may add components.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->awoken_ || c->destroyed_ || !c->enabled || !c->gameObject().activeInHierarchy()) continue;
    Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void Runtime::LogFailure(Component& c, const char* op, const char* what) {
  Debug::LogError(std::string(c.TypeName()) + "." + op + " on \"" + c.gameObject().name() + "\" failed: " + what);
}

}  // namespace slant
