/*
 * Hands a builder's object creation on to the runtime, which owns the object.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace slant {

Object& Scene::CreateObject(std::string name, Object* parent) { return runtime_.CreateObject(std::move(name), parent); }

}  // namespace slant
