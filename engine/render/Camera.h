#pragma once
// Camera: the orthographic view of the world. The view is centred on the camera
// object's world position; its height is 2 × orthographicSize world units whatever the
// output size, and the width follows the output's aspect ratio.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant {

class Camera : public Component {
  SLANT_COMPONENT(Camera)
 public:
  // Half the view height, world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{49, 77, 121, 255};

  // The main camera: the first active, enabled camera of the loaded objects, or nullptr.
  static Camera* main(Runtime& runtime);

  // Output pixels per world unit for an output of `outputSize` pixels.
  float PixelsPerUnit(Vec2 outputSize) const;
  // World point to output pixel (origin top-left, y down) and back.
  Vec2 WorldToScreen(Vec2 world, Vec2 outputSize) const;
  Vec2 ScreenToWorld(Vec2 pixel, Vec2 outputSize) const;
  // Half-width and half-height of the view in world units.
  Vec2 ViewHalfExtents(Vec2 outputSize) const;
};

}  // namespace slant
