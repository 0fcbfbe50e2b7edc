/*
 * Moves the camera rig after its target and drives the speed lines and the shake. The late update
 * eases z and x towards the car while the rig is behind its place. PlaySpeedLines only stores the
 * speeds and raises a flag, and the next follow step uses them and lowers it again.
 */
#include "game/vehicles/Helicopter.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/services/GameManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

void Helicopter::SetTarget(PlayerVehicle* vehicle) {
  target = vehicle;
  // Speed left over from the old target would otherwise carry into the first smoothed steps
  // towards the new one.
  velocityX = velocityZ = 0;
  hasTarget = vehicle != nullptr;
}

float Helicopter::CameraFarClip() const { return gameCamera ? gameCamera->farClip : cameraFarClip; }

void Helicopter::PlaySpeedLines(float currentPlayerSpeed, float minSpeed, float maxSpeed) {
  playerSpeed = currentPlayerSpeed;
  minPlayerSpeed = minSpeed;
  maxPlayerSpeed = maxSpeed;
  if (speedLines) {
    if (!speedLines->IsPlaying()) speedLines->Play();
    speedLines->simulationSpeed = std::max(0.f, (playerSpeed - minPlayerSpeed) / maxPlayerSpeed);
  }
  updateSpeedLines = true;
}

void Helicopter::StopSpeedLineParticles() {
  // Cancels a rate update that is still waiting for the next follow step.
  updateSpeedLines = false;
  if (speedLines) speedLines->Stop(true, StopBehavior::StopEmitting);
}

void Helicopter::ShakeCamera() {
  if (cameraShakeAnimator) cameraShakeAnimator->SetTrigger("Shake");
}

void Helicopter::SnapToPositionWithOffset(const Vector3& position) {
  velocityX = velocityZ = 0;
  Object().SetPosition(position + offset);
}

void Helicopter::OnLateUpdate() {
  if (!hasTarget || !target) return;
  const Vector3 p = target->Object().Position();
  Vector3 h = Object().Position();
  // With the default offset and the car at z = 100, the goal is z = 91: a rig at 90 moves, while
  // one at 92 holds still, sideways too.
  if (h.z < p.z + offset.z && !target->Crashed()) {
    if (!Management::GameManager::IsPaused()) {
      velocityX *= Time::TimeScale();
      velocityZ *= Time::TimeScale();
    }
    const float dt = Time::DeltaTime();
    h.z = Math::SmoothDamp(h.z, p.z + offset.z, velocityZ, FOLLOW_TIME_Z, dt);
    h.x = Math::SmoothDamp(h.x, p.x, velocityX, FOLLOW_TIME_X, dt);
    if (updateSpeedLines) {
      if (speedLines)
        speedLines->simulationSpeed = std::max(
            MIN_SPEED_LINE_RATE, std::min(1.f, (playerSpeed - minPlayerSpeed) / maxPlayerSpeed + MIN_SPEED_LINE_RATE));
      updateSpeedLines = false;
    }
  }
  Object().SetPosition(h);
}

}  // namespace Korvane
