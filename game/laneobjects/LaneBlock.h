// Obstacles standing in a lane. A plain block is knocked away with a push the first time a
// vehicle, a rocket or the force field hits it; it breaks (ghost layer, broken mesh) and tells the
// run loop when a vehicle hit it. Whether striking it may crash the striker is authored per block;
// the striking vehicle decides the crash itself.
//   StaticLaneBlock  immovable; ignores vehicles; gone after a rocket, broken by the force field
//   Stinger          ignores every hit; its "TyreEffector" collider bursts tyres driving over it
#pragma once
#include "engine/core/Event.h"
#include "game/abilities/IForceFieldListener.h"
#include "game/abilities/IRocketListener.h"
#include "game/core/IVehicleHitListner.h"
#include "game/laneobjects/LaneObject.h"

namespace Korvane {

class AudioSource;
class GhostColliders;
class MaterialSwap;
class MeshSwap;
class ParticleSystem;
class RigidBody;
class SoundGroup;

class LaneBlock;
using OnVehicleHitLaneBlock = Event<LaneBlock*, bool>;

class LaneBlock : public LaneObject, public IVehicleHitListner, public IRocketListener, public IForceFieldListener {
 public:
  // Class-wide: raised when a vehicle knocks a block away, with whether it was the player's car.
  static OnVehicleHitLaneBlock& OnHitByVehicleEvent();

  // The push of a vehicle hit, and where the player's car throws a block: up and ahead of it.
  inline static const Vector3 HIT_LIFT{0.f, 1.f, 0.f};
  static constexpr float PLAYER_FLING_MIN_Y = 10.f, PLAYER_FLING_MAX_Y = 20.f;
  static constexpr float PLAYER_FLING_MIN_Z = 50.f, PLAYER_FLING_MAX_Z = 80.f;
  // A rocket throws a block up and to one side, spinning it over.
  static constexpr float ROCKET_SIDE_SPEED = 3.f, ROCKET_UP_SPEED = 35.f, ROCKET_SPIN = 10.f;
  inline static const Vector3 FORCE_FIELD_PUSH{0.f, 2.5f, 0.f};

  // Authored.
  bool causeVehicleCrash = false;
  const SoundGroup* onHitSoundGroup = nullptr;  // hit and break sounds

  bool CauseVehicleCrash() const override { return causeVehicleCrash; }
  // direction: unit vector along the striker's travel.
  void OnHitByVehicle(const Vector3& direction, bool isPlayer) override;
  void OnRocketHit(const Vector3& position) override;
  // initialHit reports whether this contact broke the block.
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  void OnCreate() override;

  RigidBody* Rigidbody() const { return rigidbody; }
  Korvane::GhostColliders* Ghost() const { return ghostColliders; }
  Korvane::MeshSwap* Swap() const { return meshSwap; }
  AudioSource* Audio() const { return audioSource; }

 protected:
  // One clip of the hit sounds, unless the block is still sounding.
  void PlayHitSound();

  RigidBody* rigidbody = nullptr;                     // own, optional
  Korvane::MaterialSwap* materialSwap = nullptr;      // own, optional
  Korvane::GhostColliders* ghostColliders = nullptr;  // own, optional
  Korvane::MeshSwap* meshSwap = nullptr;              // own, optional
  AudioSource* audioSource = nullptr;                 // own
};

class StaticLaneBlock : public LaneBlock {
 public:
  Korvane::Renderer* blobShadowRenderer = nullptr;  // authored: its ground shadow
  ParticleSystem* destroyParticles = nullptr;       // authored: the destruction effect

  void OnHitByVehicle(const Vector3& direction, bool isPlayer) override;
  void OnRocketHit(const Vector3& position) override;
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
};

class Stinger : public LaneBlock {
 public:
  void OnHitByVehicle(const Vector3& direction, bool isPlayer) override;
  void OnRocketHit(const Vector3& position) override;
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;
};

}  // namespace Korvane
