// The triangles that fill each shape: area, extent and orientation, without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ShapeGeometry.h"

namespace slant {
namespace {

constexpr float kPi = 3.14159265358979f;

// Sums unsigned triangle areas, so winding does not matter but an overlap counts twice and shows
// up as excess area. An empty list gives 0; one or two leftover vertices are ignored.
float Area(const std::vector<Vec2>& t) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
  return static_cast<float>(a);
}

// The extremes start inverted so the first vertex replaces them all. With no vertices the width
// and height come out negative.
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

// Expected positions below follow from this centre: a 200 by 100 shape covers x 200 to 400 and y
// 150 to 250.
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
  // Thickness is taken inwards from the outer radius: 100 - 30 leaves a hole of radius 70.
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
  std::vector<PixelSpan> spans;
  for (const Case& c : cases) {
    BuildShapeTriangles(c.shape, tris);
    EXPECT_NEAR(Area(tris), c.expectedArea, c.expectedArea * 0.01f) << c.name;
    // The rows of pixels cover the same area, each pixel once.
    BuildShapeSpans(c.shape, 1000, 1000, spans);
    // Whole pixels only approximate a curved edge, hence a wider tolerance than for the triangles.
    float pixels = 0;
    for (const PixelSpan& sp : spans) pixels += static_cast<float>((sp.x1 - sp.x0) * sp.rows);
    EXPECT_NEAR(pixels, c.expectedArea, c.expectedArea * 0.015f) << c.name;
    // Comparing neighbours is enough because spans must come in order, top to bottom and then left
    // to right; x1 is exclusive, so touching spans pass.
    for (std::size_t i = 1; i < spans.size(); ++i)
      EXPECT_TRUE(spans[i].y >= spans[i - 1].y + spans[i - 1].rows ||
                  (spans[i].y == spans[i - 1].y && spans[i].x0 >= spans[i - 1].x1))
          << c.name << ": spans overlap";
    const Rect b = Bounds(tris);
    EXPECT_NEAR(b.x + b.w / 2, 300, 1.0f) << c.name;
    // An upper limit, not equality: a five-pointed star of radius 100 is at most about 190 wide.
    EXPECT_LE(b.w, c.shape.size.x + 0.01f) << c.name;
    EXPECT_LE(b.h, c.shape.size.y + 0.01f) << c.name;
  }
}

TEST(ShapeGeometry, SpansStayInsideTheOutputAndMergeStraightSides) {
  ShapeDraw big = Shape(ShapeKind::Circle, {400, 400});
  big.centre = {0, 0};  // three quarters off the output
  std::vector<PixelSpan> spans;
  BuildShapeSpans(big, 100, 50, spans);
  int pixels = 0;
  for (const PixelSpan& sp : spans) {
    EXPECT_GE(sp.x0, 0);
    EXPECT_LE(sp.x1, 100);
    EXPECT_GE(sp.y, 0);
    EXPECT_LE(sp.y + sp.rows, 50);
    pixels += (sp.x1 - sp.x0) * sp.rows;
  }
  EXPECT_EQ(pixels, 100 * 50);  // the corner of the output is deep inside the circle

  // A rectangle is one span of many rows; a ring's middle rows have two spans.
  BuildShapeSpans(Shape(ShapeKind::Rect, {200, 100}), 1000, 1000, spans);
  // Stops the test here on failure, since the lines below index the first span.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].y, 150);
  EXPECT_EQ(spans[0].rows, 100);
  EXPECT_EQ(spans[0].x0, 200);
  EXPECT_EQ(spans[0].x1, 400);
  ShapeDraw ring = Shape(ShapeKind::Ring, {100, 100});
  ring.thickness = 10;
  BuildShapeSpans(ring, 1000, 1000, spans);
  int rowsThroughHole = 0;
  // Each side-by-side pair counts once however many rows it has. The hole is 80 rows high (radius
  // 50 - 10), so reaching 70 needs most of them kept as separate pairs.
  for (std::size_t i = 0; i + 1 < spans.size(); ++i) rowsThroughHole += spans[i].y == spans[i + 1].y;
  EXPECT_GE(rowsThroughHole, 70);
  // The vector still holds the ring's spans, so an output of no size must also clear it.
  BuildShapeSpans(Shape(ShapeKind::Rect, {200, 100}), 0, 0, spans);
  EXPECT_TRUE(spans.empty());
}

TEST(ShapeGeometry, RotationTurnsCounterClockwiseOnScreen) {
  ShapeDraw t = Shape(ShapeKind::Triangle, {100, 100});
  std::vector<Vec2> tris;
  BuildShapeTriangles(t, tris);
  // Relies on the apex being the first vertex. Screen y grows downwards, so up is 200 - 50 = 150.
  EXPECT_EQ(tris[0], (Vec2{300, 150}));  // apex straight up
  t.rotation = 90;
  BuildShapeTriangles(t, tris);
  EXPECT_NEAR(tris[0].x, 250, 1e-3f);  // a quarter turn left: the apex points left
  EXPECT_NEAR(tris[0].y, 200, 1e-3f);
  EXPECT_NEAR(Area(tris), 5000, 1);
}

TEST(ShapeGeometry, DegenerateShapesHaveNoTriangles) {
  // Starts non-empty so that a build which returns early without clearing the list fails.
  std::vector<Vec2> tris{{1, 1}};
  for (ShapeKind k : {ShapeKind::Rect, ShapeKind::Circle, ShapeKind::Ring, ShapeKind::Star}) {
    BuildShapeTriangles(Shape(k, {0, 50}), tris);
    EXPECT_TRUE(tris.empty());
    // NaN compares false with everything, so a plain "size <= 0" check would let it through.
    BuildShapeTriangles(Shape(k, {NAN, 50}), tris);
    EXPECT_TRUE(tris.empty());
  }
}

TEST(ShapeGeometry, CurvesStayWithinAQuarterPixel) {
  for (float r : {4.0f, 40.0f, 400.0f}) {
    const int n = CircleSegments(r);
    // The widest gap between arc and chord, at the chord's middle. Radius 400 needs at least 89
    // segments to keep it within 0.25.
    const float sagitta = r * (1 - std::cos(kPi / n));
    EXPECT_LE(sagitta, 0.25f) << r;
  }
  // For huge radii the cap wins over the quarter pixel, which would take about 1400 segments here.
  EXPECT_LE(CircleSegments(100000), 160);
}

}  // namespace
}  // namespace slant
