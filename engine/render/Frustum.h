// The six clip planes of a view-projection matrix, for culling boxes on the CPU (the render system's
// own draws and the visibility pass share it).
#pragma once
#include "engine/core/Math.h"

namespace Korvane {

struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    // Rows of the matrix (GLM stores columns).
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Intersects(const Vector3& c, const Vector3& e) const {
    for (const Vector4& p : planes) {
      Vector3 n(p);
      if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.f) return false;
    }
    return true;
  }
};

}  // namespace Korvane
