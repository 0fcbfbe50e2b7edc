/*
 * Finds where a ray first enters a box, sphere, capsule or convex hull. RayGeometry picks the test
 * by shape kind; each test first settles a start inside the shape, then looks for the nearest
 * entry in front of the origin. Convex shapes need BuildHull to run beforehand: it turns the
 * points into outward planes that RayConvex clips the ray against. When it leaves no planes,
 * RayConvex tests the box from GeometryBounds instead.
 */
#include "engine/physics/ShapeRay.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Korvane::detail {
namespace {

constexpr float kParallel = 1e-12f;
constexpr float kInsideSlack = 1e-6f;

bool RayBox(const Vector3& h, const Vector3& o, const Vector3& d, float maxDistance, bool backfaces, float& t,
            Vector3& normal) {
  if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) {
    if (!backfaces) return false;
    t = 0.f;
    normal = -d;
    return true;
  }
  // Slab test: tMin is the latest entry and tMax the earliest exit over the axes, and the ray
  // misses once tMin passes tMax. With h = (1, 1, 1), o = (-3, 0, 0) and d = (1, 0, 0), x gives 2
  // and 4 while y and z are parallel and in range, so t = 2 with normal (-1, 0, 0).
  float tMin = -Math::INFINITY_F, tMax = Math::INFINITY_F;
  int axis = -1;
  float side = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float inv = 1.f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    float s = -1.f;
    // A ray going in the negative direction reaches the +h face first, so the distances swap and
    // the normal's side turns positive.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.f;
    }
    if (t1 > tMin) {
      tMin = t1;
      axis = i;
      side = s;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (axis < 0 || tMin < 0.f || tMin > maxDistance) return false;
  t = tMin;
  normal = Vector3(0);
  normal[axis] = side;
  return true;
}

// First entry into a sphere from outside; false when the ray starts inside or misses.
bool EnterSphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t) {
  // Solves |m + t d| = r for a unit d, so the quadratic's leading factor is 1 and is left out.
  // From (-3, 0, 0) along +x at a unit sphere: b = -3, cc = 8, disc = 1, tt = 3 - 1 = 2.
  Vector3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.f) return false;
  float disc = b * b - cc;
  if (disc < 0.f) return false;
  float tt = -b - std::sqrt(disc);
  if (tt < 0.f) return false;
  t = tt;
  return true;
}

bool RaySphere(float r, const Vector3& o, const Vector3& d, float maxDistance, bool backfaces, float& t,
               Vector3& normal) {
  if (glm::dot(o, o) <= r * r) {
    if (!backfaces) return false;
    t = 0.f;
    normal = -d;
    return true;
  }
  float tt;
  if (!EnterSphere(Vector3(0), r, o, d, tt) || tt > maxDistance) return false;
  t = tt;
  normal = Math::Normalized(o + d * tt);
  return true;
}

bool RayCapsule(float r, float hh, int axisIndex, const Vector3& o, const Vector3& d, float maxDistance,
                bool backfaces, float& t, Vector3& normal) {
  Vector3 a(0);
  a[axisIndex] = 1.f;
  float oy = glm::dot(o, a);
  Vector3 nearest = a * Math::Clamp(oy, -hh, hh);
  if (Math::SqrMagnitude(o - nearest) <= r * r) {
    if (!backfaces) return false;
    t = 0.f;
    normal = -d;
    return true;
  }
  float best = Math::INFINITY_F;
  Vector3 bestNormal(0);
  // Removing the axis part reduces the side wall to a circle in a plane. dp is no longer of unit
  // length, so A stays in the quadratic.
  Vector3 op = o - a * oy;
  Vector3 dp = d - a * glm::dot(d, a);
  float A = glm::dot(dp, dp);
  if (A > kParallel) {
    float B = glm::dot(op, dp);
    float C = glm::dot(op, op) - r * r;
    float disc = B * B - A * C;
    if (disc >= 0.f) {
      float tt = (-B - std::sqrt(disc)) / A;
      if (tt >= 0.f) {
        Vector3 p = o + d * tt;
        float y = glm::dot(p, a);
        // The quadratic describes an endless cylinder; a hit past either end of the segment
        // belongs to the caps.
        if (std::fabs(y) <= hh) {
          best = tt;
          bestNormal = Math::Normalized(p - a * y);
        }
      }
    }
  }
  // The caps are tested as whole spheres. Their inner halves lie within the capsule, so keeping
  // the smallest distance still gives the true entry.
  for (float s : {-1.f, 1.f}) {
    Vector3 c = a * (s * hh);
    float tt;
    if (EnterSphere(c, r, o, d, tt) && tt < best) {
      best = tt;
      bestNormal = Math::Normalized(o + d * tt - c);
    }
  }
  if (best > maxDistance) return false;
  t = best;
  normal = bestNormal;
  return true;
}

bool RayConvex(const ColliderGeometry& g, const Vector3& o, const Vector3& d, float maxDistance, bool backfaces,
               float& t, Vector3& normal) {
  if (g.planes.empty()) {
    // A flat or empty hull: fall back to its bounding box.
    Bounds b = GeometryBounds(g);
    float tt;
    Vector3 n;
    if (!RayBox(b.extents, o - b.center, d, maxDistance, backfaces, tt, n)) return false;
    t = tt;
    normal = n;
    return true;
  }
  bool inside = true;
  for (const Vector4& p : g.planes)
    if (glm::dot(Vector3(p), o) - p.w > kInsideSlack) {
      inside = false;
      break;
    }
  if (inside) {
    if (!backfaces) return false;
    t = 0.f;
    normal = -d;
    return true;
  }
  // Clips the span [0, maxDistance] by each plane: planes the ray runs against raise tEnter, the
  // others lower tExit, and an empty span is a miss. For the plane n = (-1, 0, 0), w = 1 and a ray
  // from (-3, 0, 0) along +x, denom = -1, dist = 2 and tt = 2.
  float tEnter = 0.f, tExit = maxDistance;
  bool entered = false;
  Vector3 n(0);
  for (const Vector4& p : g.planes) {
    Vector3 pn(p);
    float denom = glm::dot(pn, d);
    float dist = glm::dot(pn, o) - p.w;
    if (std::fabs(denom) < kParallel) {
      if (dist > 0.f) return false;
      continue;
    }
    float tt = -dist / denom;
    if (denom < 0.f) {
      if (tt >= tEnter) {
        tEnter = tt;
        n = pn;
        entered = true;
      }
    } else {
      tExit = std::min(tExit, tt);
    }
    if (tEnter > tExit) return false;
  }
  if (!entered || tEnter > maxDistance) return false;
  t = tEnter;
  normal = n;
  return true;
}

}  // namespace

// t and normal are written only when the result is true.
bool RayGeometry(const ColliderGeometry& g, const Vector3& origin, const Vector3& direction, float maxDistance,
                 bool backfaces, float& t, Vector3& normal) {
  switch (g.kind) {
    case ColliderShape::Box: return RayBox(g.halfExtents, origin, direction, maxDistance, backfaces, t, normal);
    case ColliderShape::Sphere: return RaySphere(g.radius, origin, direction, maxDistance, backfaces, t, normal);
    case ColliderShape::Capsule:
      return RayCapsule(g.radius, g.halfHeight, g.axis, origin, direction, maxDistance, backfaces, t, normal);
    case ColliderShape::Convex: return RayConvex(g, origin, direction, maxDistance, backfaces, t, normal);
  }
  return false;
}

Bounds GeometryBounds(const ColliderGeometry& g) {
  Bounds b;
  switch (g.kind) {
    case ColliderShape::Box: b.extents = g.halfExtents; break;
    case ColliderShape::Sphere: b.extents = Vector3(g.radius); break;
    case ColliderShape::Capsule:
      b.extents = Vector3(g.radius);
      // The caps reach a radius beyond the segment: radius 0.5 and halfHeight 1 give 1.5 along the
      // axis and 0.5 across it.
      b.extents[g.axis] += g.halfHeight;
      break;
    case ColliderShape::Convex:
      if (!g.points.empty()) {
        Vector3 mn = g.points[0], mx = g.points[0];
        for (const Vector3& p : g.points) {
          mn = glm::min(mn, p);
          mx = glm::max(mx, p);
        }
        b.SetMinMax(mn, mx);
      }
      break;
  }
  return b;
}

void BuildHull(ColliderGeometry& g) {
  // Reset first, so that the early returns below leave a geometry without planes, which RayConvex
  // answers with its bounding box.
  g.planes.clear();
  g.volume = 0.f;
  g.centroid = Vector3(0);
  if (g.points.size() < 4) return;
  std::vector<float> coords;
  coords.reserve(g.points.size() * 3);
  for (const Vector3& p : g.points) {
    coords.push_back(p.x);
    coords.push_back(p.y);
    coords.push_back(p.z);
  }
  btConvexHullComputer hull;
  hull.compute(coords.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(g.points.size()), 0, 0);
  if (hull.vertices.size() < 4) return;
  std::vector<Vector3> vertices;
  vertices.reserve(static_cast<size_t>(hull.vertices.size()));
  Vector3 mid(0);
  for (int i = 0; i < hull.vertices.size(); ++i) {
    const btVector3& v = hull.vertices[i];
    vertices.emplace_back(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
    mid += vertices.back();
  }
  mid /= static_cast<float>(vertices.size());

  std::vector<Vector3> face;
  float volume = 0.f;
  Vector3 weighted(0);
  for (int f = 0; f < hull.faces.size(); ++f) {
    face.clear();
    const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* e = start;
    do {
      face.push_back(vertices[static_cast<size_t>(e->getSourceVertex())]);
      e = e->getNextEdgeOfFace();
    } while (e != start && face.size() <= vertices.size());
    if (face.size() < 3) continue;
    // Newell's normal is robust for slightly non-planar polygons.
    Vector3 n(0);
    for (size_t i = 0; i < face.size(); ++i) {
      const Vector3& p = face[i];
      const Vector3& q = face[(i + 1) % face.size()];
      n += Vector3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    }
    if (Math::SqrMagnitude(n) < 1e-20f) continue;
    n = glm::normalize(n);
    // RayConvex tells entry from exit by the sign of dot(normal, direction), so each normal must
    // point away from the interior point mid.
    if (glm::dot(n, mid - face[0]) > 0.f) n = -n;
    float w = 0.f;
    for (const Vector3& p : face) w = std::max(w, glm::dot(n, p));
    g.planes.emplace_back(n, w);
    // Fans the face into triangles and joins each to mid as a tetrahedron, whose centroid is the
    // mean of its four corners, weighted here by volume. A 2 x 2 x 2 cube gives 12 tetrahedra of
    // 2/3, together 8.
    for (size_t i = 1; i + 1 < face.size(); ++i) {
      float v = std::fabs(glm::dot(face[0] - mid, glm::cross(face[i] - mid, face[i + 1] - mid))) / 6.f;
      volume += v;
      weighted += v * (mid + face[0] + face[i] + face[i + 1]) * 0.25f;
    }
  }
  if (volume < 1e-9f) {
    g.planes.clear();
    return;
  }
  // Replaced only on success: a flat hull keeps its given points, which GeometryBounds needs for
  // the fallback.
  g.points = std::move(vertices);
  g.volume = volume;
  g.centroid = weighted / volume;
}

}  // namespace Korvane::detail
