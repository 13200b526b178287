#pragma once
// The outline of a shape in output pixels, and the two ways of filling it: triangles
// (for SDL_RenderGeometry) and rows of pixels (for software renderers, where filling
// rectangles is several times cheaper than rasterising triangles). Shared by the SDL
// renderer and the tests, so every shape can be checked without drawing it.
#include <vector>

#include "engine/render/Renderer.h"

namespace slant {

struct ShapeOutline {
  enum class Fill {
    Convex,  // one convex contour
    Star,    // one contour seen whole from `centre`
    Ring,    // an outer and an inner contour with the same number of points
  };
  Fill fill = Fill::Convex;
  Vec2 centre;
  std::vector<Vec2> points;  // output pixels, the contours one after the other
  std::vector<int> ends;     // one past the last point of each contour
};

// Replaces `outline` with the shape's contours. Curves get enough segments that no edge
// strays a quarter pixel from the true curve. Degenerate sizes give no contours.
void BuildShapeOutline(const ShapeDraw& shape, ShapeOutline& outline);

// Replaces `triangles` with the shape's filled area as a triangle list (three corners
// per triangle).
void BuildShapeTriangles(const ShapeDraw& shape, std::vector<Vec2>& triangles);

// `rows` pixel rows from `y`, each covering pixels x0 .. x1-1.
struct PixelSpan {
  int y, x0, x1, rows;
};
// Replaces `spans` with the pixels whose centres lie inside the shape, within an output
// of width × height pixels. Rows with the same single span are merged.
void BuildShapeSpans(const ShapeDraw& shape, int width, int height, std::vector<PixelSpan>& spans);

// Segments used for a full circle of `radiusPixels`.
int CircleSegments(float radiusPixels);

}  // namespace slant
