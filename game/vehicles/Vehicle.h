// Base of every moving thing on the road (the player's car, traffic, police, trains): a pooled
// object with a lane, a target and a current speed, a drive state and a drive direction.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/Pool.h"
#include "game/level/SpawnEnums.h"
#include "game/vehicles/DriveStep.h"

namespace Korvane {

class Lane;
class Renderer;
class RigidBody;

class Vehicle : public Component, public IPoolObject {
 public:
  static constexpr float DEFAULT_ACCELERATION = 15.f;  // m/s^2

  Event<> OnVehicleSpawnEvent;    // end of a spawn that took the vehicle out of its pool
  Event<> OnVehicleDespawnEvent;  // end of a despawn that put it back

  // Pool membership.
  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  // Whether Despawn moves the vehicle to the parking place.
  virtual bool ResetOnDespawn() const = 0;
  // To the parking place, spawned or not.
  virtual void ForceReset();

  Korvane::Renderer* Renderer() const { return renderer_; }
  RigidBody* Rigidbody() const { return rigidbody_; }

  // Sets the lane, the target speed, the current speed (no acceleration phase) and the direction.
  // The lanes' vehicle counts are not touched.
  void SetLane(Korvane::Lane* lane, float targetSpeed, Flow driveDirection);
  Korvane::Lane* Lane() const { return lane_; }
  float TargetSpeed() const { return targetSpeed_; }
  void SetTargetSpeed(float speed) { targetSpeed_ = speed; }
  float Speed() const { return speed; }
  Flow DriveDirection() const { return driveDirection; }

  void OnCreate() override;

  DriveState driveState = DriveState::Drive;
  Flow driveDirection = Flow::Positive;
  Vector3 velocity{0};  // displacement applied in the current physics step
  float acceleration = DEFAULT_ACCELERATION;
  float decceleration = 0;  // of the last stopping step

 protected:
  // A lane change moves the vehicle to another lane without touching the lanes' counts.
  void ChangeLane(Korvane::Lane* lane) { lane_ = lane; }
  float speed = 0;

 private:
  const Korvane::Template* template_ = nullptr;
  bool isActive_ = true;  // so that the pool's first Despawn takes effect
  Korvane::Lane* lane_ = nullptr;
  float targetSpeed_ = 0;
  Korvane::Renderer* renderer_ = nullptr;
  RigidBody* rigidbody_ = nullptr;
};

}  // namespace Korvane
