// The run's pools of effects: eight of particle effects, one of scorch decals and one of
// positional one-shot sound players, made once when the level starts so that nothing is created
// while driving. An exhausted pool is not an error: the effect is skipped.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/core/Pool.h"
#include "game/core/PoolObject.h"
#include "game/fx/AudioOneShotPoolObject.h"
#include "game/fx/ParticlePoolObject.h"

namespace Korvane {

class SoundGroup;

// The pools, in the order they are made; also the keys of the spawn counts.
enum class FxPool : int {
  OneShotAudio,
  VehicleCrash,
  ExplosionDebris,
  ExplosionSmoke,
  BrokenBox,
  WheelSparks,
  TyreBust,
  CashPickup,
  GoldPickup,
  ExplosionDecal,
};
inline constexpr int FX_POOL_COUNT = 10;
std::string_view FxPoolName(FxPool pool);

class ParticlesManager : public Component {
 public:
  static constexpr int AUDIO_POOL_SIZE = 6;
  static constexpr int VEHICLE_CRASH_POOL_SIZE = 12;
  static constexpr int EXPLOSION_DEBRIS_POOL_SIZE = 6;
  static constexpr int EXPLOSION_SMOKE_POOL_SIZE = 6;
  static constexpr int BROKEN_BOX_POOL_SIZE = 3;
  static constexpr int WHEEL_SPARKS_POOL_SIZE = 4;
  static constexpr int TYRE_BUST_POOL_SIZE = 4;
  static constexpr int CASH_PICKUP_POOL_SIZE = 8;
  static constexpr int GOLD_PICKUP_POOL_SIZE = 3;
  static constexpr int EXPLOSION_DECAL_POOL_SIZE = 6;

  // Authored templates.
  const Korvane::Template* vehicleCrashParticles = nullptr;
  const Korvane::Template* explosionDebrisParticles = nullptr;
  const Korvane::Template* explosionSmokeParticles = nullptr;
  const Korvane::Template* wheelSparksParticles = nullptr;
  const Korvane::Template* tyreBustParticles = nullptr;
  const Korvane::Template* brokenBoxParticles = nullptr;
  const Korvane::Template* cashPickupParticles = nullptr;
  const Korvane::Template* goldPickupParticles = nullptr;
  const Korvane::Template* explosionDecal = nullptr;
  const Korvane::Template* oneShotAudioPlayer = nullptr;
  const SoundGroup* tyreBustSounds = nullptr;

  const SoundGroup* TryeBustSounds() const { return tyreBustSounds; }

  using ParticlePool = Pool<ParticlePoolObject>;
  ParticlePool* VehicleCrashParticlePool() const { return vehicleCrashPool_.get(); }
  ParticlePool* ExplosionDebrisParticlePool() const { return explosionDebrisPool_.get(); }
  ParticlePool* ExplosionSmokeParticlePool() const { return explosionSmokePool_.get(); }
  ParticlePool* BrokenBoxParticlePool() const { return brokenBoxPool_.get(); }
  ParticlePool* WheelSparksParticlePool() const { return wheelSparksPool_.get(); }
  ParticlePool* TyreBustParticlePool() const { return tyreBustPool_.get(); }
  ParticlePool* CashPickupParticlePool() const { return cashPickupPool_.get(); }
  ParticlePool* GoldPickupParticlePool() const { return goldPickupPool_.get(); }
  Pool<PoolObject>* ExplosionDecalPool() const { return explosionDecalPool_.get(); }
  Pool<AudioOneShotPoolObject>* AudioPool() const { return audioPool_.get(); }
  ParticlePool* ParticlePoolOf(FxPool pool) const;

  // Makes the ten pools; a second call (a retry) keeps the ones made.
  virtual void Initialize();
  // Decals and sound players strictly behind the despawn line go back to their pools.
  virtual void DespawnFloorDecalsCheck(const Vector3& despawnPosition);
  virtual void DespawnAllParticles();

  // Takes a free member of the pool and spawns it at the position with no rotation; false (and no
  // effect) when the pool is missing or exhausted.
  bool TryPlay(FxPool pool, const Vector3& position);
  ParticlePoolObject* TryTakeParticles(FxPool pool);
  bool TrySpawnDecal(const Vector3& position);
  // A free sound player spawned at the position, or none.
  AudioOneShotPoolObject* TryTakeSoundPlayer(const Vector3& position);

  // Spawns per pool since the pools were made (particle effects are counted however they were
  // spawned, wheel sparks included).
  int SpawnCount(FxPool pool) const { return spawnCounts_[static_cast<size_t>(pool)]; }
  int ActiveCount(FxPool pool) const;

 private:
  std::unique_ptr<ParticlePool> MakeParticlePool(FxPool pool, int size, const Korvane::Template* tpl);

  std::unique_ptr<Pool<AudioOneShotPoolObject>> audioPool_;
  std::unique_ptr<ParticlePool> vehicleCrashPool_;
  std::unique_ptr<ParticlePool> explosionDebrisPool_;
  std::unique_ptr<ParticlePool> explosionSmokePool_;
  std::unique_ptr<ParticlePool> brokenBoxPool_;
  std::unique_ptr<ParticlePool> wheelSparksPool_;
  std::unique_ptr<ParticlePool> tyreBustPool_;
  std::unique_ptr<ParticlePool> cashPickupPool_;
  std::unique_ptr<ParticlePool> goldPickupPool_;
  std::unique_ptr<Pool<PoolObject>> explosionDecalPool_;
  std::array<int, FX_POOL_COUNT> spawnCounts_{};
};

}  // namespace Korvane
