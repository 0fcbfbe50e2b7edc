// The camera rig: follows the player's car forward and sideways with smoothing after each frame's
// updates, never backwards and never once the car has crashed; plays speed lines whose rate follows
// the car's speed; shakes on request. The run loop moves the main lanes' spawn points with it.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Animator;
class Camera;
class ParticleSystem;
class PlayerVehicle;

class Helicopter : public Component {
 public:
  static constexpr float FOLLOW_TIME_Z = 0.05f;  // seconds
  static constexpr float FOLLOW_TIME_X = 0.3f;
  static constexpr float MIN_SPEED_LINE_RATE = 0.35f;

  // Authored.
  Korvane::Camera* gameCamera = nullptr;
  ParticleSystem* speedLines = nullptr;
  Animator* cameraShakeAnimator = nullptr;
  Vector3 offset{0, 7, -9};   // rig position relative to the followed position
  float cameraFarClip = 300;  // used when there is no camera

  PlayerVehicle* Target() const { return target; }
  // Also zeroes the smoothing velocities.
  void SetTarget(PlayerVehicle* vehicle);
  Korvane::Camera* Camera() const { return gameCamera; }
  float CameraFarClip() const;

  void PlaySpeedLines(float currentPlayerSpeed, float minSpeed, float maxSpeed);
  void StopSpeedLineParticles();
  void ShakeCamera();
  void SnapToPositionWithOffset(const Vector3& position);

  // The follow step of one frame; runs after the frame's updates.
  void OnLateUpdate() override;

  float VelocityX() const { return velocityX; }
  float VelocityZ() const { return velocityZ; }

 private:
  PlayerVehicle* target = nullptr;
  float velocityZ = 0, velocityX = 0;
  bool hasTarget = false;
  bool updateSpeedLines = false;
  float playerSpeed = 0, minPlayerSpeed = 0, maxPlayerSpeed = 1;
};

}  // namespace Korvane
