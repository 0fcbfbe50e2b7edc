/*
 * Runs a particle effect from Spawn until its system reports that it stopped, which calls Despawn.
 * Both raise an event only on a real change of isActive_, so listeners see each spawn and despawn
 * once.
 */
#include "game/fx/ParticlePoolObject.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

void ParticlePoolObject::OnCreate() {
  particleSystem_ = Object().GetComponent<Korvane::ParticleSystem>();
  if (particleSystem_) stoppedToken_ = particleSystem_->onStopped.Add([this] { Despawn(); });
}

void ParticlePoolObject::OnDestroy() {
  // Whoever holds it (a wheel) lets go before it is gone.
  Despawn();
  if (particleSystem_ && stoppedToken_) particleSystem_->onStopped.Remove(stoppedToken_);
  stoppedToken_ = 0;
}

void ParticlePoolObject::Spawn(const Vector3& position, const Quaternion& rotation) {
  if (isActive_) return;
  Object().SetPositionAndRotation(position, rotation);
  isActive_ = true;
  if (particleSystem_) particleSystem_->Play(false);
  OnSpawnedEvent.Raise();
}

void ParticlePoolObject::Despawn() {
  if (!isActive_) return;
  // Cleared before Stop, so that if stopping raises onStopped, the nested Despawn returns at once
  // and OnDespawnedEvent is not raised twice.
  isActive_ = false;
  if (particleSystem_ && particleSystem_->IsAlive()) particleSystem_->Stop(false, StopBehavior::StopEmittingAndClear);
  OnDespawnedEvent.Raise();
}

void ParticlePoolObject::SetPosition(const Vector3& position) { Object().SetPosition(position); }

}  // namespace Korvane
