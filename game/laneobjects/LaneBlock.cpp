#include "game/laneobjects/LaneBlock.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/fx/MaterialSwap.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/MeshSwap.h"

namespace Korvane {

OnVehicleHitLaneBlock& LaneBlock::OnHitByVehicleEvent() {
  static OnVehicleHitLaneBlock event;
  return event;
}

void LaneBlock::OnCreate() {
  LaneObject::OnCreate();
  SceneObject& o = Object();
  audioSource = o.GetComponent<AudioSource>();
  rigidbody = o.GetComponent<RigidBody>();
  materialSwap = o.GetComponent<Korvane::MaterialSwap>();
  ghostColliders = o.GetComponent<Korvane::GhostColliders>();
  meshSwap = o.GetComponent<Korvane::MeshSwap>();
}

void LaneBlock::Spawn(const Vector3& position, const Quaternion& rotation) {
  LaneObject::Spawn(position, rotation);
  if (rigidbody) {
    rigidbody->SetDetectCollisions(true);
    rigidbody->SetUseGravity(true);
    rigidbody->SetKinematic(false);
  } else if (ghostColliders) {
    ghostColliders->EnableColliders();
  }
  if (ghostColliders) ghostColliders->SetToOriginalLayer();
  if (materialSwap) materialSwap->SetRenderersToBaseMaterial();
  if (meshSwap) meshSwap->SetToBaseMesh();
}

// A parked block touches nothing: a body stops detecting, and a block without one (a stinger, a
// static block) switches its colliders off, so parked cars and blocks at the parking place never meet.
void LaneBlock::Despawn() {
  LaneObject::Despawn();
  if (rigidbody) {
    rigidbody->SetDetectCollisions(false);
    rigidbody->SetUseGravity(false);
    rigidbody->SetKinematic(true);
    rigidbody->Sleep();
  } else if (ghostColliders) {
    ghostColliders->DisableColliders();
  }
  if (audioSource) audioSource->Stop();
}

void LaneBlock::PlayHitSound() {
  if (!audioSource || audioSource->IsPlaying() || !onHitSoundGroup) return;
  const AudioClipPtr& clip = onHitSoundGroup->GetRandomSound();
  if (clip) audioSource->PlayOneShot(clip);
}

// Only the first hit counts: once ghosted, later strikers pass through without a reaction.
void LaneBlock::OnHitByVehicle(const Vector3& direction, bool isPlayer) {
  if (!ghostColliders || ghostColliders->Ghosted()) return;
  ghostColliders->SetToGhostLayer();
  if (meshSwap) meshSwap->SetToOtherMesh();
  if (rigidbody) {
    rigidbody->AddForce(HIT_LIFT + direction, ForceMode::Impulse);
    // Whatever the push gave, the player's car throws the block up and on ahead of itself.
    if (isPlayer) {
      const Vector3 v = rigidbody->Velocity();
      rigidbody->SetVelocity(Vector3(v.x, Math::Clamp(v.y, PLAYER_FLING_MIN_Y, PLAYER_FLING_MAX_Y),
                                     Math::Clamp(v.z, PLAYER_FLING_MIN_Z, PLAYER_FLING_MAX_Z)));
    }
  }
  PlayHitSound();
  OnHitByVehicleEvent().Raise(this, isPlayer);
}

void LaneBlock::OnRocketHit(const Vector3& /*position*/) {
  if (!ghostColliders || ghostColliders->Ghosted()) return;
  ghostColliders->SetToGhostLayer();
  if (materialSwap) materialSwap->SetRenderersToOtherMaterial();
  if (meshSwap) meshSwap->SetToOtherMesh();
  if (rigidbody) {
    const float s = Random::Range(0, 2) == 1 ? -1.f : 1.f;
    rigidbody->AddForce(Vector3(ROCKET_SIDE_SPEED * s, ROCKET_UP_SPEED, 0), ForceMode::VelocityChange);
    rigidbody->AddTorque(Vector3(-ROCKET_SPIN * s, 0, 0), ForceMode::VelocityChange);
  }
  PlayHitSound();
}

void LaneBlock::OnForceFieldHit(const Vector3& position, bool& initialHit) {
  initialHit = false;
  if (ghostColliders && !ghostColliders->Ghosted()) {
    ghostColliders->SetToGhostLayer();
    initialHit = true;
    if (meshSwap) meshSwap->SetToOtherMesh();
    PlayHitSound();
  }
  if (rigidbody) rigidbody->AddForceAtPosition(FORCE_FIELD_PUSH, position, ForceMode::VelocityChange);
}

// ---- static block ----

void StaticLaneBlock::OnHitByVehicle(const Vector3& /*direction*/, bool /*isPlayer*/) {}

// A rocket leaves nothing: no colliders, no mesh, no shadow, until the block is placed again.
void StaticLaneBlock::OnRocketHit(const Vector3& /*position*/) {
  if (ghostColliders) ghostColliders->DisableColliders();
  if (meshSwap) meshSwap->SetToNoMesh();
  PlayHitSound();
  if (blobShadowRenderer) blobShadowRenderer->SetEnabled(false);
}

// The force field leaves the rubble and throws up dust; every contact counts as a first hit.
void StaticLaneBlock::OnForceFieldHit(const Vector3& /*position*/, bool& initialHit) {
  if (ghostColliders) ghostColliders->DisableColliders();
  if (meshSwap) meshSwap->SetToOtherMesh();
  if (blobShadowRenderer) blobShadowRenderer->SetEnabled(false);
  if (destroyParticles) destroyParticles->Play();
  initialHit = true;
  PlayHitSound();
}

void StaticLaneBlock::Spawn(const Vector3& position, const Quaternion& rotation) {
  LaneBlock::Spawn(position, rotation);
  if (blobShadowRenderer) blobShadowRenderer->SetEnabled(true);
  if (ghostColliders) ghostColliders->EnableColliders();
}

void StaticLaneBlock::Despawn() {
  LaneBlock::Despawn();
  if (destroyParticles) destroyParticles->Stop(true, StopBehavior::StopEmittingAndClear);
}

// ---- stinger ----

void Stinger::OnHitByVehicle(const Vector3& /*direction*/, bool /*isPlayer*/) {}
void Stinger::OnRocketHit(const Vector3& /*position*/) {}
void Stinger::OnForceFieldHit(const Vector3& /*position*/, bool& initialHit) { initialHit = false; }

}  // namespace Korvane
