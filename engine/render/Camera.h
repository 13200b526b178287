#pragma once
// Camera: the orthographic view of the world. The view is centred on the camera
// object's world position; its height is 2 × orthographicSize world units whatever the
// output size, and the width follows the output's aspect ratio.
//
// What it looks at is `view`: Front looks along the depth axis at the x-y plane (x across,
// y up the screen), as the flat scenes are drawn; Top looks down on the ground plane of a
// 3D scene (x across, z up the screen; height y is not shown). Points on the viewed plane
// ("view points") are what WorldToScreen and ScreenToWorld take and give.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant {

enum class CameraView { Front, Top };

class Camera : public Component {
  SLANT_COMPONENT(Camera)
  SLANT_KIND(Camera, ComponentKind::Camera)
 public:
  CameraView view = CameraView::Front;
  // Half the view height, world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{49, 77, 121, 255};

  // The main camera: the first active, enabled camera of the loaded objects, or nullptr.
  static Camera* main(Runtime& runtime);

  // Output pixels per world unit for an output of `outputSize` pixels.
  float PixelsPerUnit(Vec2 outputSize) const;
  // A world point's place on the viewed plane: (x, y) from the front, (x, z) from above.
  Vec2 ViewPoint(Vec3 world) const { return view == CameraView::Top ? Vec2{world.x, world.z} : world.xy(); }
  // View point to output pixel (origin top-left, y down) and back.
  Vec2 WorldToScreen(Vec2 world, Vec2 outputSize) const;
  Vec2 ScreenToWorld(Vec2 pixel, Vec2 outputSize) const;
  // WorldToScreen for the many points of a frame, with the eye and the scale found once.
  struct ScreenPlacer {
    Vec2 eye;       // the camera's view point
    Vec2 half;      // half the output's size
    float ppu = 0;  // output pixels per world unit
    Vec2 operator()(Vec2 world) const { return {half.x + (world.x - eye.x) * ppu, half.y - (world.y - eye.y) * ppu}; }
  };
  ScreenPlacer Placer(Vec2 outputSize) const;
  // Half-width and half-height of the view in world units.
  Vec2 ViewHalfExtents(Vec2 outputSize) const;
};

}  // namespace slant
