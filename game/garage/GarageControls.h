// Spinning the shown vehicle with a finger: a drag inside the drag area turns it (degrees per frame,
// up to a top speed), a flick keeps it turning and slowing down, and a finger that starts on a
// button never spins it.
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Camera;
class RectTransform;
class VehicleSelection;

enum class ControlMode : int { None = 0, Preview = 1 };

class GarageControls : public Component {
 public:
  static constexpr float STOP_SPEED = 0.15f;  // degrees per frame below which a flick has died

  ControlMode controlMode = ControlMode::Preview;
  float maxTurnSpeed = 5;       // degrees per frame
  float turnAcceleration = 10;  // also the flick's slowing, degrees per frame per second
  Camera* garageCamera = nullptr;
  RectTransform* dragArea = nullptr;
  VehicleSelection* vehicleSelection = nullptr;
  Quaternion lastRotation = Math::Euler(0.f, -20.f, 0.f);
  int fingerId = -1;
  float turnVehicleVelocity = 0;
  bool turning = false;

  const Quaternion& LastRotation() const { return lastRotation; }
  void DisableControl() { controlMode = ControlMode::None; }
  void SetToPreviewControl() { controlMode = ControlMode::Preview; }

  void OnUpdate() override;

 private:
  void Turn(float degrees);
};

}  // namespace Korvane
