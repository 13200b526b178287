#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace slant {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Rotates local offsets (y down) counter-clockwise as seen on the screen and moves them
// to the centre.
struct Placer {
  Vec2 centre;
  float c = 1, s = 0;
  Placer(Vec2 centre_, float degrees) : centre(centre_) {
    if (degrees != 0.0f) {
      const float r = degrees * kPi / 180.0f;
      c = std::cos(r);
      s = std::sin(r);
    }
  }
  Vec2 operator()(float dx, float dy) const { return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c}; }
};

void Fan(const Placer& at, const std::vector<Vec2>& outline, std::vector<Vec2>& out) {
  const Vec2 mid = at(0, 0);
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(mid);
    out.push_back(at(outline[i].x, outline[i].y));
    out.push_back(at(outline[(i + 1) % n].x, outline[(i + 1) % n].y));
  }
}

}  // namespace

int CircleSegments(float radiusPixels) {
  if (radiusPixels <= 1.0f) return 8;
  const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radiusPixels));
  return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), 8, 160);
}

void BuildShapeTriangles(const ShapeDraw& shape, std::vector<Vec2>& out) {
  out.clear();
  const float hw = shape.size.x * 0.5f, hh = shape.size.y * 0.5f;
  if (!(std::fabs(hw) > 0.0f) || !(std::fabs(hh) > 0.0f)) return;
  const Placer at(shape.centre, shape.rotation);
  thread_local std::vector<Vec2> outline;
  outline.clear();

  switch (shape.kind) {
    case ShapeKind::Rect: {
      const Vec2 a = at(-hw, -hh), b = at(hw, -hh), c = at(hw, hh), d = at(-hw, hh);
      out.insert(out.end(), {a, b, c, a, c, d});
      return;
    }
    case ShapeKind::Triangle:
      out.insert(out.end(), {at(0, -hh), at(hw, hh), at(-hw, hh)});
      return;
    case ShapeKind::RoundedRect: {
      const float r = std::clamp(shape.cornerRadius, 0.0f, std::min(std::fabs(hw), std::fabs(hh)));
      if (r <= 0.0f) {
        ShapeDraw plain = shape;
        plain.kind = ShapeKind::Rect;
        BuildShapeTriangles(plain, out);
        return;
      }
      const int quarter = std::max(2, (CircleSegments(r) + 3) / 4);
      const float ax = std::fabs(hw) - r, ay = std::fabs(hh) - r;
      // Corner centres, clockwise on the screen from the top right.
      const Vec2 corners[4] = {{ax, -ay}, {ax, ay}, {-ax, ay}, {-ax, -ay}};
      for (int k = 0; k < 4; ++k) {
        const float start = -kPi * 0.5f + k * kPi * 0.5f;
        for (int i = 0; i <= quarter; ++i) {
          const float a = start + (kPi * 0.5f) * i / quarter;
          outline.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
      }
      Fan(at, outline, out);
      return;
    }
    case ShapeKind::Circle: {
      const int n = CircleSegments(std::max(std::fabs(hw), std::fabs(hh)));
      for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * i / n;
        outline.push_back({hw * std::cos(a), hh * std::sin(a)});
      }
      Fan(at, outline, out);
      return;
    }
    case ShapeKind::Ring: {
      const float t = std::max(0.0f, shape.thickness);
      const float ix = std::max(0.0f, std::fabs(hw) - t), iy = std::max(0.0f, std::fabs(hh) - t);
      const int n = CircleSegments(std::max(std::fabs(hw), std::fabs(hh)));
      for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * i / n, a1 = 2.0f * kPi * (i + 1) / n;
        const Vec2 o0 = at(std::fabs(hw) * std::cos(a0), std::fabs(hh) * std::sin(a0));
        const Vec2 o1 = at(std::fabs(hw) * std::cos(a1), std::fabs(hh) * std::sin(a1));
        const Vec2 i0 = at(ix * std::cos(a0), iy * std::sin(a0));
        const Vec2 i1 = at(ix * std::cos(a1), iy * std::sin(a1));
        out.insert(out.end(), {o0, o1, i1, o0, i1, i0});
      }
      return;
    }
    case ShapeKind::Star: {
      const int points = std::max(3, shape.points);
      const float inner = std::clamp(shape.innerRatio, 0.0f, 1.0f);
      for (int i = 0; i < points * 2; ++i) {
        // The first point straight up (screen y is down).
        const float a = -kPi * 0.5f + kPi * i / points;
        const float k = (i % 2 == 0) ? 1.0f : inner;
        outline.push_back({hw * k * std::cos(a), hh * k * std::sin(a)});
      }
      Fan(at, outline, out);
      return;
    }
  }
}

}  // namespace slant
