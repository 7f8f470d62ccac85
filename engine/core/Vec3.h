// Three-component vector shared by the runtime and the game.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Vec2.h"

namespace groove {

// Three-component value type whose operators work per component, with helpers to step or blend
// between two points. A Vec2 converts implicitly with z = 0, and xy() drops z again.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a Vec2 widens to z = 0 implicitly
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Magnitude();
    // Returning the target itself lands on it exactly and never overshoots; otherwise a step of 4
    // from (0, 0, 0) towards (10, 0, 0) gives (4, 0, 0).
    if (len <= maxStep || len == 0.f) return to;
    return from + d * (maxStep / len);
  }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    // Clamping keeps the result between the ends: t = 1.5 acts as 1.
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
  }
};

}  // namespace groove
