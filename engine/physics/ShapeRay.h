// Module-internal: exact ray tests against collider geometry, in the shape's own frame.
// Casts use these instead of the library's margin-padded tests so that hit points are exact and a ray
// that starts inside a shape can be told apart.
#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace Korvane::detail {

// `direction` has unit length. A ray starting inside hits at t = 0 with the reversed direction as normal
// when `backfaces` is set, and misses otherwise.
bool RayGeometry(const ColliderGeometry& g, const Vector3& origin, const Vector3& direction, float maxDistance,
                 bool backfaces, float& t, Vector3& normal);

// Box around the geometry in its shape frame.
Bounds GeometryBounds(const ColliderGeometry& g);

// Outward face planes, volume and centroid of the hull of `g.points`; drops the points off the hull.
void BuildHull(ColliderGeometry& g);

}  // namespace Korvane::detail
