#pragma once
// Small value types shared by every engine module. World units are metres-like
// game units; y points up in the world. Angles are in degrees unless a name says
// radians.
#include <cmath>
#include <cstdint>

namespace slant {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Rotates v by `degrees` about the depth axis (counter-clockwise seen from the camera).
inline Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * 3.14159265358979323846f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A rotation as a 3 x 3 matrix, rows first; columns are the rotated x, y and z axes.
struct Mat3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  constexpr Vec3 operator*(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  constexpr Mat3 operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
  }
  // The inverse of a rotation.
  constexpr Mat3 Transposed() const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
  }
};

// Euler angles in degrees (x, y, z) are applied in the order z, then x, then y, each about
// the fixed parent axes: a vector v turns to Ry * Rx * Rz * v. A turn about z alone is the
// 2D turn of RotateZ; a turn about y alone swings +z towards +x.
inline Mat3 EulerToMatrix(Vec3 degrees) {
  constexpr float k = 3.14159265358979323846f / 180.0f;
  const float cx = std::cos(degrees.x * k), sx = std::sin(degrees.x * k);
  const float cy = std::cos(degrees.y * k), sy = std::sin(degrees.y * k);
  const float cz = std::cos(degrees.z * k), sz = std::sin(degrees.z * k);
  Mat3 r;
  r.m[0][0] = cy * cz + sy * sx * sz;
  r.m[0][1] = -cy * sz + sy * sx * cz;
  r.m[0][2] = sy * cx;
  r.m[1][0] = cx * sz;
  r.m[1][1] = cx * cz;
  r.m[1][2] = -sx;
  r.m[2][0] = -sy * cz + cy * sx * sz;
  r.m[2][1] = sy * sz + cy * sx * cz;
  r.m[2][2] = cy * cx;
  return r;
}

// The angles (x in [-90, 90], y and z in (-180, 180]) that EulerToMatrix turns back into
// `r`. Where x is +-90 the turns about y and z share an axis; z is then 0.
inline Vec3 MatrixToEuler(const Mat3& r) {
  constexpr float k = 180.0f / 3.14159265358979323846f;
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -r.m[1][2]));
  const float x = std::asin(sx);
  if (std::fabs(sx) < 0.9999995f)
    return {x * k, std::atan2(r.m[0][2], r.m[2][2]) * k, std::atan2(r.m[1][0], r.m[1][1]) * k};
  return {x * k, std::atan2(-r.m[2][0], r.m[0][0]) * k, 0.0f};
}

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle; its meaning (canvas pixels, world units) is set by the user.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace slant
