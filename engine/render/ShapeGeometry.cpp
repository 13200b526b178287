/*
 * Works out a shape's outline as contours of points and turns it either into a triangle list or
 * into runs of pixels. Both builders first call BuildShapeOutline, which places the points already
 * rotated and moved, and choose their work from the contour ends and the fill kind it sets. Each
 * keeps its outline in a thread_local that is refilled on every call, so storage is reused and
 * threads do not share it. An empty outline gives empty output.
 */
#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace slant {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Outline points kept room for: a ring of two 128-point circles and more.
constexpr std::size_t kOutlineReserve = 512;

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
  // With y down, a quarter turn (c = 0, s = 1) takes the offset (1, 0) to (0, -1), which is up on
  // the screen.
  Vec2 operator()(float dx, float dy) const { return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c}; }
};

// Appends, so a ring can put two contours in one list; the first point is not repeated, and users
// of the outline close it themselves.
void Ellipse(const Placer& at, float rx, float ry, int n, std::vector<Vec2>& out) {
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * kPi * i / n;
    out.push_back(at(rx * std::cos(a), ry * std::sin(a)));
  }
}

}  // namespace

int CircleSegments(float radiusPixels) {
  if (radiusPixels <= 1.0f) return 8;
  const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radiusPixels));
  return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), 8, 160);
}

void BuildShapeOutline(const ShapeDraw& shape, ShapeOutline& o) {
  o.points.clear();
  o.ends.clear();
  o.fill = ShapeOutline::Fill::Convex;
  o.centre = shape.centre;
  const float hw = shape.size.x * 0.5f, hh = shape.size.y * 0.5f;
  // Written as negated comparisons so that NaN sizes leave here too, as zero sizes do; negative
  // sizes go on.
  if (!(std::fabs(hw) > 0.0f) || !(std::fabs(hh) > 0.0f)) return;
  const Placer at(shape.centre, shape.rotation);
  auto& p = o.points;

  switch (shape.kind) {
    case ShapeKind::Rect:
      p.insert(p.end(), {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)});
      break;
    case ShapeKind::Triangle:
      p.insert(p.end(), {at(0, -hh), at(hw, hh), at(-hw, hh)});
      break;
    case ShapeKind::RoundedRect: {
      const float ahw = std::fabs(hw), ahh = std::fabs(hh);
      // Capped at the shorter half side so the corner centres never cross: a 40 by 20 box with
      // radius 15 gets r = 10, ax = 10 and ay = 0.
      const float r = std::clamp(shape.cornerRadius, 0.0f, std::min(ahw, ahh));
      if (r <= 0.0f) {
        p.insert(p.end(), {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)});
        break;
      }
      const int quarter = std::max(2, (CircleSegments(r) + 3) / 4);
      const float ax = ahw - r, ay = ahh - r;
      // Corner centres, clockwise on the screen from the top right.
      const Vec2 corners[4] = {{ax, -ay}, {ax, ay}, {-ax, ay}, {-ax, -ay}};
      for (int k = 0; k < 4; ++k) {
        const float start = -kPi * 0.5f + k * kPi * 0.5f;
        // Both ends of each arc are included; the straight sides are the joins from one corner's
        // last point to the next one's first.
        for (int i = 0; i <= quarter; ++i) {
          const float a = start + (kPi * 0.5f) * i / quarter;
          p.push_back(at(corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)));
        }
      }
      break;
    }
    case ShapeKind::Circle:
      Ellipse(at, hw, hh, CircleSegments(std::max(std::fabs(hw), std::fabs(hh))), p);
      break;
    case ShapeKind::Ring: {
      const float ahw = std::fabs(hw), ahh = std::fabs(hh), t = std::max(0.0f, shape.thickness);
      const int n = CircleSegments(std::max(ahw, ahh));
      Ellipse(at, ahw, ahh, n, p);
      o.ends.push_back(static_cast<int>(p.size()));
      // Must use the same n as the outer contour, because BuildShapeTriangles pairs point i with
      // point n + i.
      Ellipse(at, std::max(0.0f, ahw - t), std::max(0.0f, ahh - t), n, p);
      o.fill = ShapeOutline::Fill::Ring;
      break;
    }
    case ShapeKind::Star: {
      const int points = std::max(3, shape.points);
      const float inner = std::clamp(shape.innerRatio, 0.0f, 1.0f);
      for (int i = 0; i < points * 2; ++i) {
        // The first point straight up (screen y is down).
        const float a = -kPi * 0.5f + kPi * i / points;
        const float k = (i % 2 == 0) ? 1.0f : inner;
        p.push_back(at(hw * k * std::cos(a), hh * k * std::sin(a)));
      }
      o.fill = ShapeOutline::Fill::Star;
      break;
    }
  }
  o.ends.push_back(static_cast<int>(p.size()));
}

void BuildShapeTriangles(const ShapeDraw& shape, std::vector<Vec2>& out) {
  out.clear();
  thread_local ShapeOutline o;
  BuildShapeOutline(shape, o);
  const auto& p = o.points;
  if (p.size() < 3) return;
  switch (o.fill) {
    case ShapeOutline::Fill::Convex: {
      // A zigzag strip: triangles that span the shape rather than thin slivers from the
      // centre, which rasterise faster.
      std::size_t lo = 1, hi = p.size() - 1;
      // Four points give (p0, p1, p3) and then (p1, p3, p2). The winding flips from one triangle
      // to the next, so whatever draws them must not cull by it.
      Vec2 a = p[0], b = p[lo++];
      bool takeHigh = true;
      while (lo <= hi) {
        const Vec2 c = p[takeHigh ? hi-- : lo++];
        out.insert(out.end(), {a, b, c});
        a = b;
        b = c;
        takeHigh = !takeHigh;
      }
      break;
    }
    case ShapeOutline::Fill::Star:
      // A star is concave, so the zigzag would cover area outside it; a fan from the centre stays
      // within.
      for (std::size_t i = 0; i < p.size(); ++i) out.insert(out.end(), {o.centre, p[i], p[(i + 1) % p.size()]});
      break;
    case ShapeOutline::Fill::Ring: {
      const std::size_t n = static_cast<std::size_t>(o.ends[0]);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        out.insert(out.end(), {p[i], p[j], p[n + j], p[i], p[n + j], p[n + i]});
      }
      break;
    }
  }
}

// Spans come out ordered by row and then left to right, clipped to width by height.
void BuildShapeSpans(const ShapeDraw& shape, int width, int height, std::vector<PixelSpan>& spans) {
  spans.clear();
  thread_local ShapeOutline o;
  thread_local std::vector<float> crossings;
  if (crossings.capacity() == 0) {
    // Room for the busiest shapes at once, so that shapes met later in play do not grow them.
    o.points.reserve(kOutlineReserve);
    o.ends.reserve(16);
    crossings.reserve(64);
  }
  BuildShapeOutline(shape, o);
  if (o.points.size() < 3 || width <= 0 || height <= 0) return;
  float top = o.points[0].y, bottom = top;
  for (Vec2 q : o.points) {
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  // Converting an infinite or NaN float to int is undefined, so this has to come before the casts
  // below.
  if (!std::isfinite(top) || !std::isfinite(bottom)) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(top))),
            y1 = std::min(height, static_cast<int>(std::ceil(bottom)));
  bool lastRowSingle = false;
  for (int y = y0; y < y1; ++y) {
    // Where the row through the pixel centres crosses the contours (even-odd rule).
    const float yc = static_cast<float>(y) + 0.5f;
    crossings.clear();
    int begin = 0;
    for (int end : o.ends) {
      for (int i = begin; i < end; ++i) {
        const Vec2 a = o.points[i], b = o.points[i + 1 < end ? i + 1 : begin];
        // Counting a point on the row as above it makes a contour passing through a vertex cross
        // once, and keeps the crossings even in number. Level edges fail the test, so the division
        // is never by zero.
        if ((a.y <= yc) != (b.y <= yc)) crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
      }
      begin = end;
    }
    std::sort(crossings.begin(), crossings.end());
    int count = 0;
    // Sorted crossings pair up as enter and leave: a row through a ring's hole has four, giving
    // two spans with the hole between.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Pixels whose centres lie in [left, right).
      const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5f)));
      const int x1 = std::min(width, static_cast<int>(std::ceil(crossings[k + 1] - 0.5f)));
      if (x1 <= x0) continue;
      ++count;
      // Equal rows grow one span downwards, so an upright rectangle 20 rows high becomes a single
      // span with rows = 20. lastRowSingle also guarantees that spans is not empty for back().
      if (count == 1 && lastRowSingle && crossings.size() == 2) {
        PixelSpan& last = spans.back();
        if (last.x0 == x0 && last.x1 == x1 && last.y + last.rows == y) {
          ++last.rows;
          continue;
        }
      }
      spans.push_back({y, x0, x1, 1});
    }
    lastRowSingle = count == 1 && crossings.size() == 2;
  }
}

}  // namespace slant
