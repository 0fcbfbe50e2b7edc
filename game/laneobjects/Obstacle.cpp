#include "game/laneobjects/Obstacle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

OnDropObstacleHit& Obstacle::OnDropObstacleHitVehicle() {
  static OnDropObstacleHit event;
  return event;
}

void Obstacle::OnCreate() { rigidbody = Object().GetComponent<RigidBody>(); }

void Obstacle::OnHitByVehicle(const Vector3& /*direction*/, bool isPlayer) {
  if (!Object().ActiveSelf()) return;
  Object().SetActive(false);
  OnDropObstacleHitVehicle().Raise(isPlayer, this);
}

void Obstacle::OnRocketHit(const Vector3& /*position*/) {
  Object().SetActive(false);
  OnDropObstacleHitVehicle().Raise(false, this);
}

void Obstacle::OnForceFieldHit(const Vector3& /*position*/, bool& initialHit) {
  Object().SetActive(false);
  initialHit = true;
  OnDropObstacleHitVehicle().Raise(false, this);
}

void Obstacle::SetIgnoreColliders(const std::vector<Collider*>& ignoreColliders) {
  for (Collider* own : colliders)
    for (Collider* other : ignoreColliders)
      if (own && other) Physics::IgnoreCollision(*own, *other);
}

}  // namespace Korvane
