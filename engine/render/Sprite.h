#pragma once
// Sprite: a filled shape drawn in the world at its object's position and rotation. The
// tint is `color`; the drawing switch is Component::enabled (a disabled sprite is not
// drawn), and sprites of inactive objects are not drawn either. Sprites are drawn in
// increasing sortingOrder, equal orders in creation order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace slant {

class Sprite : public Component {
  SLANT_COMPONENT(Sprite)
  SLANT_KIND(Sprite, ComponentKind::Sprite)
 public:
  ShapeKind shape = ShapeKind::Rect;
  // World units, multiplied by the object's lossyScale.
  Vec2 size{1, 1};
  Color color;
  int sortingOrder = 0;
  // RoundedRect: corner radius, world units (scaled with the smaller scale axis).
  float cornerRadius = 0.1f;
  // Ring: band width, world units (scaled with the smaller scale axis).
  float thickness = 0.1f;
  // Star: number of points and inner radius over outer radius.
  int points = 5;
  float innerRatio = 0.5f;
};

}  // namespace slant
