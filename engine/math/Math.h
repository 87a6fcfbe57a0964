#pragma once
// Vectors and rotations in the engine's convention: y up, forward +z, right +x (left-handed),
// Euler angles in degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// "#RRGGBB" or "#RRGGBBAA" (also without '#'); false on anything else.
bool ParseColor(const char* text, Color& out);

namespace math {

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Quaternion Identity() { return {1, 0, 0, 0}; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// A zero vector stays zero instead of turning into NaN.
inline Vector3 Normalize(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : Vector3(0.0f);
}
// acos with its argument clamped to [-1, 1], in radians.
inline float ClampedAcos(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }
// Angle between two directions in degrees; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);

// Euler degrees (x, y, z) to a rotation and back, in the engine's z-x-y order.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for zero.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
Vector3 Rotate(const Quaternion& q, const Vector3& v);

// Quadratic Bezier point for t in [0, 1].
Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t);
// Catmull-Rom point between p1 and p2 for t in [0, 1].
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

}  // namespace math
}  // namespace engine
