/*
 * Converts between points on the viewed plane and output pixels. Both directions take their scale
 * from PixelsPerUnit, and WorldToScreen goes through the ScreenPlacer that Placer builds, so
 * single points and batches land alike.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace slant {

Camera* Camera::main(Runtime& runtime) { return runtime.FindObjectOfType<Camera>(); }

float Camera::PixelsPerUnit(Vec2 outputSize) const {
  // A size of zero or less would put the whole world in one point; keep it finite.
  return outputSize.y / (2.0f * std::max(orthographicSize, 1e-4f));
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 outputSize) const { return Placer(outputSize)(world); }

Camera::ScreenPlacer Camera::Placer(Vec2 outputSize) const {
  return {ViewPoint(transform().position()), {outputSize.x * 0.5f, outputSize.y * 0.5f}, PixelsPerUnit(outputSize)};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, Vec2 outputSize) const {
  const float ppu = PixelsPerUnit(outputSize);
  const Vec2 eye = ViewPoint(transform().position());
  // Undoes ScreenPlacer; y is subtracted because pixels grow downwards. With orthographicSize 5
  // and an output 1000 high, ppu is 100, so pixel y 300 lies 2 units above the eye.
  return {eye.x + (pixel.x - outputSize.x * 0.5f) / ppu, eye.y - (pixel.y - outputSize.y * 0.5f) / ppu};
}

Vec2 Camera::ViewHalfExtents(Vec2 outputSize) const {
  const float ppu = PixelsPerUnit(outputSize);
  return {outputSize.x * 0.5f / ppu, outputSize.y * 0.5f / ppu};
}

}  // namespace slant
