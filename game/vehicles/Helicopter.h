// The camera rig that follows the player vehicle. Stand-in: follows its target at once at a fixed
// offset after each frame's updates; speed lines and shake come with the camera rig.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class PlayerVehicle;

class Helicopter : public Component {
 public:
  Vector3 offset{0, 7, -9};     // rig position relative to the followed position
  float cameraFarClip = 300;    // far clip distance of the game camera, metres

  PlayerVehicle* Target() const { return target_; }
  void SetTarget(PlayerVehicle* target) { target_ = target; }
  float CameraFarClip() const { return cameraFarClip; }

  void SnapToPositionWithOffset(const Vector3& position);
  void PlaySpeedLines(float /*playerSpeed*/, float /*minPlayerSpeed*/, float /*maxPlayerSpeed*/) {}
  void StopSpeedLineParticles() {}
  void ShakeCamera() {}

  void OnLateUpdate() override;

 private:
  PlayerVehicle* target_ = nullptr;
};

}  // namespace Korvane
