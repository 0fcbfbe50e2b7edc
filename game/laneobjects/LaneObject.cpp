/*
 * Moves a pooled lane object between its place on the road and the parking position; the active
 * flag makes repeated calls do nothing.
 */
#include "game/laneobjects/LaneObject.h"

#include "engine/render/Renderer.h"
#include "game/vehicles/GroundedFollow.h"

namespace Korvane {

void LaneObject::OnCreate() { renderer = Object().GetComponent<Korvane::Renderer>(); }

void LaneObject::Spawn(const Vector3& position, const Quaternion& rotation) {
  if (isActive_) return;
  if (groundedFollow) groundedFollow->SetEnabled(true);
  SetEnabled(true);
  isActive_ = true;
  Object().SetPositionAndRotation(position, rotation);
  // Listeners find the object enabled and placed, but a LaneBlock restores its layers and mesh
  // only after this.
  OnLaneObjectSpawnEvent.Raise();
}

void LaneObject::Despawn() {
  if (!isActive_) return;
  if (groundedFollow) groundedFollow->SetEnabled(false);
  SetEnabled(false);
  isActive_ = false;
  Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0));
  OnLaneObjectDespawnEvent.Raise();
}

}  // namespace Korvane
