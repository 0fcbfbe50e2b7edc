/*
 * Places its object on the floor below a renderer's centre by casting a ray straight down. The
 * first enable and any later change of the object's position lead to the same recalculation, which
 * stores the placement it made for the next comparison.
 */
#include "game/vehicles/GroundedFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerMaskCache.h"

namespace Korvane {

void GroundedFollow::OnEnable() {
  if (!scaleTaken_) {
    scaleTaken_ = true;
    // Taken once only: a later enable would read a scale that has already been narrowed, and the
    // shrinking would add up.
    initialScale = Object().LocalScale();
    RecalculatePositionAndRotation();
  }
}

void GroundedFollow::OnLateUpdate() {
  if (Object().Position() != lastPosition) RecalculatePositionAndRotation();
}

void GroundedFollow::RecalculatePositionAndRotation() {
  if (!followRenderer) return;
  const uint32_t floorMask = LayerMaskCache::FloorMask();
  const Vector3 c = followRenderer->GetBounds().center;
  const Vector3 angles = followRenderer->Object().EulerAngles();
  // A roll of 60 degrees halves the x scale (cos = 0.5), and at 80 degrees the lower limit still
  // keeps it at half.
  if (applyScale) {
    const Vector3& s = initialScale;
    Object().SetLocalScale(Vector3(std::max(0.5f * s.x, s.x * std::fabs(std::cos(angles.z * Math::DEG2RAD))), s.y,
                                   std::max(0.5f * s.z, s.z * std::fabs(std::cos(angles.x * Math::DEG2RAD)))));
  }
  RaycastHit hit;
  // Stands when the ray finds no floor within RAY_LENGTH, as if the floor were at height 0.
  float y = HEIGHT_ABOVE_FLOOR;
  if (Physics::Raycast(c, Vector3(0, -1, 0), hit, RAY_LENGTH, floorMask, QueryTriggers::Ignore))
    y = hit.point.y + HEIGHT_ABOVE_FLOOR;
  lastPosition = Vector3(c.x, y, c.z);
  Object().SetPositionAndRotation(lastPosition, Math::Euler(0, angles.y, 0));
}

}  // namespace Korvane
