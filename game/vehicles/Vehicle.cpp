#include "game/vehicles/Vehicle.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

void Vehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  Object().SetPositionAndRotation(position, rotation);
  isActive_ = true;
}

void Vehicle::Despawn() {
  isActive_ = false;
  speed_ = 0;
  Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0));
}

void Vehicle::SetLane(Korvane::Lane* lane, float targetSpeed, Flow driveDirection) {
  lane_ = lane;
  targetSpeed_ = targetSpeed;
  speed_ = targetSpeed;
  driveDirection_ = driveDirection;
}

void Vehicle::OnFixedStep() {
  if (!CanDrive()) return;
  const float dt = Time::FixedDeltaTime();
  speed_ = Math::MoveTowards(speed_, targetSpeed_, STAND_IN_ACCELERATION * dt);
  Object().Translate(Object().Forward() * (speed_ * dt));
}

}  // namespace Korvane
