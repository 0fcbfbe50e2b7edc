/*
 * Moves a pooled object between its spawn position and the parking place; the active flag makes a
 * repeated Spawn or Despawn a no-op.
 */
#include "game/core/PoolObject.h"

#include "engine/scene/SceneObject.h"

namespace Korvane {

void PoolObject::Spawn(const Vector3& position, const Quaternion& rotation) {
  if (isActive_) return;
  Object().SetPositionAndRotation(position, rotation);
  isActive_ = true;
}

void PoolObject::Despawn() {
  if (!isActive_) return;
  isActive_ = false;
  Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0));
}

}  // namespace Korvane
