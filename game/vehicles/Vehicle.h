// Base of every pooled vehicle: its pool membership, lane, speeds and drive direction.
// Stand-in until road vehicle driving arrives: a spawned vehicle moves straight along its facing at
// its speed, once per physics step, easing towards its target speed, so the run loop can be watched.
#pragma once
#include "engine/scene/Component.h"
#include "game/core/Pool.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

class Lane;

class Vehicle : public Component, public IPoolObject {
 public:
  static constexpr float STAND_IN_ACCELERATION = 15.f;  // m/s^2

  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;

  // Sets the lane, the target speed, the current speed (no acceleration phase) and the direction.
  void SetLane(Korvane::Lane* lane, float targetSpeed, Flow driveDirection);
  Korvane::Lane* Lane() const { return lane_; }
  float TargetSpeed() const { return targetSpeed_; }
  void SetTargetSpeed(float speed) { targetSpeed_ = speed; }
  float Speed() const { return speed_; }
  Flow DriveDirection() const { return driveDirection_; }

  void OnFixedStep() override;

 protected:
  virtual bool CanDrive() const { return isActive_; }

 private:
  const Korvane::Template* template_ = nullptr;
  bool isActive_ = true;
  Korvane::Lane* lane_ = nullptr;
  float targetSpeed_ = 0;
  float speed_ = 0;
  Flow driveDirection_ = Flow::Positive;
};

}  // namespace Korvane
