#pragma once
// The triangles that fill a shape, in output pixels. Shared by the SDL renderer and the
// tests, so the outline of every shape can be checked without drawing it.
#include <vector>

#include "engine/render/Renderer.h"

namespace slant {

// Replaces `triangles` with the shape's filled area as a triangle list (three corners
// per triangle). Curves get enough segments that no edge strays a quarter pixel from the
// true curve. Degenerate sizes give no triangles.
void BuildShapeTriangles(const ShapeDraw& shape, std::vector<Vec2>& triangles);

// Segments used for a full circle of `radiusPixels`.
int CircleSegments(float radiusPixels);

}  // namespace slant
