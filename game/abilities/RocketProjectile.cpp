/*
 * Flies one pooled rocket from launch to explosion or timeout. Spawn places and wakes it,
 * OnFixedStep accelerates, moves and steers it, and OnTriggerEnter blows it up. Each flight ends
 * in Despawn, which also resets the speed and timers that the next Spawn relies on.
 */
#include "game/abilities/RocketProjectile.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/abilities/IRocketListener.h"
#include "game/core/LayerMaskCache.h"
#include "game/fx/SoundGroup.h"

namespace Korvane {

OnRocketHit& RocketProjectile::OnRocketHitEvent() {
  static OnRocketHit event;
  return event;
}

void RocketProjectile::OnCreate() {
  rigidbody = Object().GetComponent<RigidBody>();
  renderer = Object().GetComponentInChildren<Renderer>(true);
  audioSource = Object().GetComponent<AudioSource>();
}

void RocketProjectile::Spawn(const Vector3& position) {
  // Level at every launch: a ray that misses keeps the rotation, which must not be the last flight's.
  Object().SetPositionAndRotation(position, Quaternion(1, 0, 0, 0));
  // The flight reads its position and rotation from the body when there is one, so the body needs
  // the launch pose too.
  if (rigidbody) {
    rigidbody->SetPosition(position);
    rigidbody->SetRotation(Quaternion(1, 0, 0, 0));
  }
  SetEnabled(true);
  if (renderer) renderer->SetEnabled(true);
  if (rigidbody) {
    rigidbody->SetDetectCollisions(true);
    rigidbody->WakeUp();
  }
  isActive = true;
  if (fireParticles) fireParticles->Play();
  PlayFrom(fireSounds);
}

void RocketProjectile::Despawn(bool playExplosionSound) {
  if (playExplosionSound) PlayFrom(explosionSounds);
  SetEnabled(false);
  if (renderer) renderer->SetEnabled(false);
  if (rigidbody) {
    rigidbody->SetDetectCollisions(false);
    rigidbody->Sleep();
  }
  overGroundTarget = false;
  isActive = false;
  speed = START_SPEED;
  time = 0;
  if (fireParticles) fireParticles->Stop(true, StopBehavior::StopEmittingAndClear);
}

void RocketProjectile::PlayFrom(const SoundGroup* sounds) {
  if (!audioSource || !sounds) return;
  if (const AudioClipPtr& clip = sounds->GetRandomSound()) audioSource->PlayOneShot(clip);
}

void RocketProjectile::OnFixedStep() {
  if (!isActive) return;
  const float step = Time::FixedDeltaTime();
  // Speed rises before the move: with the authored defaults the first step flies at 55 and the
  // tenth reaches 100. The inner max keeps the clamp's bounds in order if maxSpeed is set below
  // the start speed.
  speed = std::clamp(speed + acceleration, START_SPEED, std::max(START_SPEED, maxSpeed));
  const Vector3 from = rigidbody ? rigidbody->Position() : Object().Position();
  const Quaternion rotation = rigidbody ? rigidbody->Rotation() : Object().Rotation();
  const Vector3 to = from + rotation * Math::Forward * (speed * step);
  if (rigidbody)
    rigidbody->MovePosition(to);
  else
    Object().SetPosition(to);
  // Steers until the rocket first gets down to its height; after that no more rays are cast. At
  // the default 5 m, a reading of 8 pitches the nose down and one of 4.9 levels it for the rest of
  // the flight. A miss changes nothing and the next step tries again.
  if (!overGroundTarget) {
    RaycastHit hit;
    if (Physics::Raycast(from, Vector3(0, -1, 0), hit, GROUND_RAY_LENGTH, LayerMaskCache::FloorMask(),
                         QueryTriggers::Ignore)) {
      Quaternion turn(1, 0, 0, 0);
      if (hit.distance > groundDistanceTarget)
        turn = Math::Euler(SINK_PITCH, 0, 0);
      else
        overGroundTarget = true;
      if (rigidbody)
        rigidbody->MoveRotation(turn);
      else
        Object().SetRotation(turn);
    }
  }
  if (time < lifeTime)
    time += step;
  else
    Despawn(false);
}

void RocketProjectile::OnTriggerEnter(Collider& other) {
  // One explosion per flight: a rocket touching two colliders in one step hears both.
  if (!isActive || other.IsTrigger()) return;
  const Vector3 position = rigidbody ? rigidbody->Position() : Object().Position();
  // Parked before anyone is told, so listeners already find the rocket inactive.
  Despawn(true);
  if (blastParticles) {
    blastParticles->Object().SetPosition(position);
    blastParticles->Play();
  }
  IRocketListener* listener = other.Object().GetComponent<IRocketListener>();
  // The collider may belong to a child part while the listener sits on the root.
  if (!listener) listener = other.Object().Root()->GetComponent<IRocketListener>();
  if (listener) listener->OnRocketHit(position);
  // Raised even when the object struck has no listener.
  OnRocketHitEvent().Raise(position);
}

}  // namespace Korvane
