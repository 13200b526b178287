#pragma once
// How the scenes' world pieces look: a sprite shape on an object.
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace slant::scenes {

inline Sprite& Look(Object& o, ShapeKind shape, Vec2 size, Color color, int order, float corner = 0.12f) {
  auto& sp = o.AddComponent<Sprite>();
  sp.shape = shape;
  sp.size = size;
  sp.color = color;
  sp.sortingOrder = order;
  sp.cornerRadius = corner;
  return sp;
}

}  // namespace slant::scenes
