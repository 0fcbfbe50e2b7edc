/*
 * Carries out the pool life of a vehicle: Spawn and Despawn flip one active flag, place the
 * object, wake its body or put it to sleep, adjust the lane's vehicle count and raise their event
 * last. SetLane has to come before Spawn, because the count goes to whichever lane is set at that
 * moment.
 */
#include "game/vehicles/Vehicle.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/road/Lane.h"

namespace Korvane {

void Vehicle::OnCreate() {
  renderer_ = Object().GetComponentInChildren<Korvane::Renderer>(true);
  rigidbody_ = Object().GetComponent<RigidBody>();
  if (rigidbody_) {
    rigidbody_->ResetCenterOfMass();
    rigidbody_->ResetInertiaTensor();
  }
}

void Vehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  // Repeated calls stop here, so the lane count and the event follow real changes only.
  if (isActive_) return;
  SetEnabled(true);
  isActive_ = true;
  Object().SetPositionAndRotation(position, rotation);
  if (rigidbody_) {
    rigidbody_->WakeUp();
    rigidbody_->SetInterpolate(true);
  }
  if (lane_) lane_->IncrementVehicleCount();
  OnVehicleSpawnEvent.Raise();
}

void Vehicle::Despawn() {
  if (!isActive_) return;
  SetEnabled(false);
  isActive_ = false;
  // Otherwise the vehicle stays where it was until ForceReset moves it.
  if (ResetOnDespawn()) Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0));
  if (rigidbody_) {
    rigidbody_->SetUseGravity(false);
    rigidbody_->Sleep();
    rigidbody_->SetInterpolate(false);
  }
  if (lane_) lane_->DecrementVehicleCount();
  OnVehicleDespawnEvent.Raise();
}

void Vehicle::ForceReset() { Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0)); }

void Vehicle::SetLane(Korvane::Lane* lane, float targetSpeed, Flow direction) {
  lane_ = lane;
  targetSpeed_ = targetSpeed;
  speed = targetSpeed;
  driveDirection = direction;
}

}  // namespace Korvane
