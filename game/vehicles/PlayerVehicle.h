// The player's car: always towards +z in one of the five main lanes. A swipe starts a lane-change
// or jump clip; a lane change may pick a car in the lane it moves to and knock it aside on touch
// (a nudge) without harm to the player. Damage and skin are the saved status of its model.
#pragma once
#include "engine/core/Event.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

class SceneObject;
class Task;
namespace Data {
class VehicleStatus;
class VisualSkin;
}  // namespace Data
namespace Info {
class VehicleInfo;
}

class PlayerVehicle : public RoadVehicle {
 public:
  static constexpr float DEFAULT_RAY_DISTANCE = 5.f;
  inline static const Vector3 NUDGE_FORCE_LEFT{-25.f, 5.f, 0.f};
  inline static const Vector3 NUDGE_TORQUE_LEFT{0.f, 0.f, 90.f};

  Event<> OnPlayerNudgeEvent;  // the first touch of the nudge target in a lane change

  // Authored.
  const Info::VehicleInfo* info = nullptr;
  Task* onNudgeTrafficTask = nullptr;
  SceneObject* abilitySpawnPointFront = nullptr;
  SceneObject* abilitySpawnPointTop = nullptr;
  SceneObject* bodyBone = nullptr;  // the nudge rays are given in its space
  float rayDistance = DEFAULT_RAY_DISTANCE;
  Vector3 rightRayOrigin1{0}, rightRayOrigin2{0}, rightRayOrigin3{0};
  Vector3 leftRayOrigin1{0}, leftRayOrigin2{0}, leftRayOrigin3{0};

  bool allowNudge = true;  // the force field switches it off while it runs

  Data::VehicleStatus* Status() const { return status; }
  void SetStatus(Data::VehicleStatus* value) { status = value; }
  SceneObject* AbilitySpawnPointFront() const { return abilitySpawnPointFront; }
  SceneObject* AbilitySpawnPointTop() const { return abilitySpawnPointTop; }
  RoadVehicle* TargetNudgeCar() const { return targetNudgeCar; }
  bool HitNudgeTargetFlag() const { return hitNudgeTargetFlag; }

  void TryTurnLeft();
  void TryTurnRight();
  void Jump();
  bool IsTurning() const;
  bool IsJumping() const;
  bool IsTurningOrJumping() const { return IsTurning() || IsJumping(); }
  void RayCheckNudgeLeft();
  void RayCheckNudgeRight();
  bool CanNudgeVehicle(const RoadVehicle* vehicle) const;

  bool ResetOnDespawn() const override { return true; }
  bool ForceCollisionCauseCrash() const override { return false; }
  bool IsPlayerVehicle() const override { return true; }
  Data::VisualDamage* GetVisualDamage() override;
  Data::VisualSkin* GetVisualSkin() override;

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void OnTurnComplete(int direction) override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnContactEnter(const Contact& contact) override;

 private:
  void TryTurn(int direction);
  void RayCheckNudge(int direction);

  RoadVehicle* targetNudgeCar = nullptr;
  bool hitNudgeTargetFlag = false;
  Data::VehicleStatus* status = nullptr;
};

}  // namespace Korvane
