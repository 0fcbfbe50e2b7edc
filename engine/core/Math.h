// Math on GLM: vectors, rotations, colours, boxes and the scalar helpers game rules rely on.
// The world is left-handed: y up, +z forward, +x right. Euler angles are degrees, applied Z, then X, then Y.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvane {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

constexpr float PI = 3.14159265358979f;
constexpr float DEG2RAD = 0.017453292f;
constexpr float RAD2DEG = 57.29578f;
constexpr float INFINITY_F = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// NaN gives 0, so a bad ratio never leaks into a fill or a fade.
inline float Clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }
// Exactly a at t <= 0 and exactly b at t >= 1: loops that end on equality depend on it.
inline float Lerp(float a, float b, float t) {
  t = Clamp01(t);
  if (t >= 1.f) return b;
  return (1.f - t) * a + t * b;
}
inline float LerpUnclamped(float a, float b, float t) { return (1.f - t) * a + t * b; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
// sign(0) is +1.
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.f);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.f);
  return d > 180.f ? d - 360.f : d;
}
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// 10^p as an integer, for digit arithmetic of count-ups.
inline int PowInt(int base, int p) {
  int r = 1;
  for (int i = 0; i < p; ++i) r *= base;
  return r;
}
inline float Log10(float v) { return std::log10(v); }  // -inf at 0

// Critically damped spring follower. At dt == 0 the value and velocity are left as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Zero stays zero instead of turning into NaN.
Vector3 Normalized(const Vector3& v);
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

// Rotations.
Quaternion Euler(float xDeg, float yDeg, float zDeg);
inline Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
Vector3 EulerAngles(const Quaternion& q);  // degrees in [0, 360)
Quaternion AngleAxis(float deg, const Vector3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
float Angle(const Quaternion& a, const Quaternion& b);  // degrees

inline const Vector3 Forward(0, 0, 1), Up(0, 1, 0), Right(1, 0, 0), Zero(0, 0, 0), One(1, 1, 1);

// Orthographic projection for a left-handed view looking along +z, depth mapped to [-1, 1].
Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

}  // namespace Math

// Axis-aligned box.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  // half size
  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  Vector3 Size() const { return extents * 2.f; }
  void SetSize(const Vector3& s) { extents = s * 0.5f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(const Vector3& mn, const Vector3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  bool Contains(const Vector3& p) const {
    return glm::all(glm::greaterThanEqual(p, Min())) && glm::all(glm::lessThanEqual(p, Max()));
  }
  bool Intersects(const Bounds& b) const {
    return glm::all(glm::lessThanEqual(Min(), b.Max())) && glm::all(glm::greaterThanEqual(Max(), b.Min()));
  }
};

}  // namespace Korvane
