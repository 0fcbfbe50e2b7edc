/*
 * Runs a train's fixed-step motion and wraps Vehicle's pool life: unparked before the base spawn,
 * parked after the base despawn.
 */
#include "game/vehicles/Train.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/vehicles/VehicleWreck.h"

namespace Korvane {

void Train::Spawn(const Vector3& position, const Quaternion& rotation) {
  VehicleWreck::Unpark(*this);
  Vehicle::Spawn(position, rotation);
}

void Train::Despawn() {
  Vehicle::Despawn();
  VehicleWreck::Park(*this);
}

void Train::OnFixedStep() {
  // At a target speed of 20 and a fixed step of 0.02 s the train advances 0.4 per step.
  const float step = TargetSpeed() * Time::FixedDeltaTime();
  if (RigidBody* body = Rigidbody()) {
    body->MovePosition(body->Position() + body->Rotation() * Math::Forward * step);
    return;
  }
  Object().SetPosition(Object().Position() + Object().Forward() * step);
}

}  // namespace Korvane
