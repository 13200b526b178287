// The triangles that fill each shape: area, extent and orientation, without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ShapeGeometry.h"

namespace slant {
namespace {

constexpr float kPi = 3.14159265358979f;

float Area(const std::vector<Vec2>& t) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
  return static_cast<float>(a);
}

Rect Bounds(const std::vector<Vec2>& t) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 p : t) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

ShapeDraw Shape(ShapeKind kind, Vec2 size) {
  ShapeDraw s;
  s.kind = kind;
  s.centre = {300, 200};
  s.size = size;
  return s;
}

TEST(ShapeGeometry, AreasMatchTheShapes) {
  struct Case {
    const char* name;
    ShapeDraw shape;
    float expectedArea;
  };
  ShapeDraw rounded = Shape(ShapeKind::RoundedRect, {200, 100});
  rounded.cornerRadius = 20;
  ShapeDraw ring = Shape(ShapeKind::Ring, {200, 200});
  ring.thickness = 30;
  ShapeDraw star = Shape(ShapeKind::Star, {200, 200});
  star.points = 5;
  star.innerRatio = 0.5f;
  // A star of n points is 2n triangles of the centre, an outer and an inner corner.
  const float starArea = 2 * 5 * 0.5f * 100 * 50 * std::sin(kPi / 5);
  ShapeDraw tooRound = Shape(ShapeKind::RoundedRect, {100, 60});
  tooRound.cornerRadius = 500;  // clamped to half the short side: a capsule
  const Case cases[] = {
      {"rect", Shape(ShapeKind::Rect, {200, 100}), 20000},
      {"rounded rect", rounded, 20000 - (4 - kPi) * 400},
      {"capsule", tooRound, 40 * 60 + kPi * 900},
      {"circle", Shape(ShapeKind::Circle, {200, 200}), kPi * 10000},
      {"ellipse", Shape(ShapeKind::Circle, {200, 100}), kPi * 100 * 50},
      {"ring", ring, kPi * (10000 - 70 * 70)},
      {"star", star, starArea},
      {"triangle", Shape(ShapeKind::Triangle, {100, 80}), 4000},
  };
  std::vector<Vec2> tris;
  for (const Case& c : cases) {
    BuildShapeTriangles(c.shape, tris);
    EXPECT_NEAR(Area(tris), c.expectedArea, c.expectedArea * 0.01f) << c.name;
    const Rect b = Bounds(tris);
    EXPECT_NEAR(b.x + b.w / 2, 300, 1.0f) << c.name;
    EXPECT_LE(b.w, c.shape.size.x + 0.01f) << c.name;
    EXPECT_LE(b.h, c.shape.size.y + 0.01f) << c.name;
  }
}

TEST(ShapeGeometry, RotationTurnsCounterClockwiseOnScreen) {
  ShapeDraw t = Shape(ShapeKind::Triangle, {100, 100});
  std::vector<Vec2> tris;
  BuildShapeTriangles(t, tris);
  EXPECT_EQ(tris[0], (Vec2{300, 150}));  // apex straight up
  t.rotation = 90;
  BuildShapeTriangles(t, tris);
  EXPECT_NEAR(tris[0].x, 250, 1e-3f);  // a quarter turn left: the apex points left
  EXPECT_NEAR(tris[0].y, 200, 1e-3f);
  EXPECT_NEAR(Area(tris), 5000, 1);
}

TEST(ShapeGeometry, DegenerateShapesHaveNoTriangles) {
  std::vector<Vec2> tris{{1, 1}};
  for (ShapeKind k : {ShapeKind::Rect, ShapeKind::Circle, ShapeKind::Ring, ShapeKind::Star}) {
    BuildShapeTriangles(Shape(k, {0, 50}), tris);
    EXPECT_TRUE(tris.empty());
    BuildShapeTriangles(Shape(k, {NAN, 50}), tris);
    EXPECT_TRUE(tris.empty());
  }
}

TEST(ShapeGeometry, CurvesStayWithinAQuarterPixel) {
  for (float r : {4.0f, 40.0f, 400.0f}) {
    const int n = CircleSegments(r);
    const float sagitta = r * (1 - std::cos(kPi / n));
    EXPECT_LE(sagitta, 0.25f) << r;
  }
  EXPECT_LE(CircleSegments(100000), 160);
}

}  // namespace
}  // namespace slant
