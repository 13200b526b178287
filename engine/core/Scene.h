#pragma once
// Scenes and templates are content built in code: a scene is a function that fills a
// Scene with objects and components; a template is a function that builds one object.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace slant {

class Object;
class Runtime;

// The context a scene or template builder fills.
class Scene {
 public:
  Scene(Runtime& runtime, std::string name, int index) : runtime_(runtime), name_(std::move(name)), index_(index) {}
  // A new object in this scene; with a parent it becomes that parent's child.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  Runtime& runtime() const { return runtime_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }

 private:
  Runtime& runtime_;
  std::string name_;
  int index_;
};

using SceneBuilder = std::function<void(Scene&)>;

// An object description; Instantiate builds it at a world position with no rotation.
// An empty template is "unassigned" and builds nothing.
struct Template {
  std::string name;
  std::function<Object&(Scene&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace slant
