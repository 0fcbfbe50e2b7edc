#include "game/laneobjects/Obstacle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/laneobjects/BoxPlanks.h"

namespace Korvane {

OnDropObstacleHit& Obstacle::OnDropObstacleHitVehicle() {
  static OnDropObstacleHit event;
  return event;
}

void Obstacle::OnCreate() {
  rigidbody = Object().GetComponent<RigidBody>();
  // The planks must go on flying once the box is put away.
  if (planks && planks->Object().Parent()) {
    planks->Object().SetParent(nullptr, true);
    planks->Object().SetActive(false);
  }
}

void Obstacle::SetIgnoreColliders(const std::vector<Collider*>& ignoreColliders) {
  if (colliders.empty() || ignoreColliders.empty()) return;
  for (Collider* own : colliders)
    for (Collider* other : ignoreColliders)
      if (own && other) Physics::IgnoreCollision(*own, *other, true);
}

void Obstacle::Break(bool isPlayer) {
  if (planks) planks->Burst(Object().Position(), rigidbody ? rigidbody->Velocity() : Vector3(0));
  Object().SetActive(false);
  OnDropObstacleHitVehicle().Raise(isPlayer, this);
}

void Obstacle::OnHitByVehicle(const Vector3& /*direction*/, bool isPlayer) {
  if (!Object().ActiveSelf()) return;
  Break(isPlayer);
}

// A box broken earlier in the same physics step may still be in that step's contacts: it breaks
// (and is reported) once, whatever hits it.
void Obstacle::OnRocketHit(const Vector3& /*position*/) {
  if (!Object().ActiveSelf()) return;
  Break(false);
}

void Obstacle::OnForceFieldHit(const Vector3& /*position*/, bool& initialHit) {
  if (!Object().ActiveSelf()) return;
  initialHit = true;
  Break(false);
}

}  // namespace Korvane
