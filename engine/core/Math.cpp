/*
 * Implements the larger vector, rotation and smoothing helpers. The functions keep no state of
 * their own: a spring's velocity belongs to the caller, who passes the same variable back each
 * step. Directions go through Normalized, which turns near-zero vectors into zero rather than NaN.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Korvane::Math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0.f) return current;
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for positive x, so long steps decay instead of
  // diverging: x = 1 gives 1 / 2.715 = 0.3683 against 0.3679.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float tmp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * tmp) * e;
  float out = target + (change + tmp) * e;
  // Never overshoot the target.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = 0.f;
  }
  return out;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  if (t >= 1.f) return b;
  return (1.f - t) * a + t * b;
}

Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
  Vector3 d = target - cur;
  float len = glm::length(d);
  // Returning the target itself lets callers test for arrival by equality. The zero test matters
  // when maxDelta is negative, where the division below would otherwise give NaN.
  if (len <= maxDelta || len == 0.f) return target;
  return cur + d / len * maxDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt) {
  return Vector3(SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
                 SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
                 SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt));
}

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0);
}

Quaternion AngleAxis(float deg, const Vector3& axis) { return glm::angleAxis(deg * DEG2RAD, Normalized(axis)); }

Quaternion Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Up) * AngleAxis(xDeg, Right) * AngleAxis(zDeg, Forward);
}

Vector3 EulerAngles(const Quaternion& qIn) {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; row-major element r_ij = m[j][i].
  float r12 = m[2][1];  // row 1, col 2
  // Rounding can push the element just past 1, where asin returns NaN.
  float sx = Clamp(-r12, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of x = ±90, y and z turn about the same axis and cannot be told
    // apart, so y takes the whole turn and z is 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which would break the
    // half-open range.
    if (d >= 360.f) d -= 360.f;
    return d;
  };
  return Vector3(wrap(x * RAD2DEG), wrap(y * RAD2DEG), wrap(z * RAD2DEG));
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  Vector3 f = Normalized(forwardIn);
  if (SqrMagnitude(f) == 0.f) return Identity();
  Vector3 r = glm::cross(upIn, f);
  // An up vector parallel to forward leaves no sideways direction, so +x and then +z stand in for
  // it.
  if (SqrMagnitude(r) < 1e-10f) r = glm::cross(Vector3(1, 0, 0), f);
  if (SqrMagnitude(r) < 1e-10f) r = glm::cross(Vector3(0, 0, 1), f);
  r = Normalized(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  if (t >= 1.f) return b;
  return glm::slerp(a, b, t);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation keeps precision for tiny angles, where acos(dot) does not.
  Quaternion r = glm::inverse(a) * b;
  float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // q and -q are the same rotation; the absolute w picks the shorter way round, keeping the result
  // within 0 to 180.
  return 2.f * std::atan2(s, std::fabs(r.w)) * RAD2DEG;
}

Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return glm::orthoLH_NO(left, right, bottom, top, zNear, zFar);
}

}  // namespace Korvane::Math
