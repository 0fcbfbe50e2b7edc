/*
 * Builds the effect pools, hands out their free members and sends them back. Initialize must run
 * first; until then the pools are null, and requests fail quietly while sweeps and counts find
 * nothing. Particle effects count their spawns through an event listener, while decals and sound
 * players are counted where they are handed out. Callers pick a pool by its FxPool key, which also
 * indexes the counts.
 */
#include "game/fx/ParticlesManager.h"

#include "engine/scene/SceneObject.h"

namespace Korvane {

namespace {

template <class T>
void DespawnActive(Pool<T>* pool) {
  if (!pool) return;
  for (int i = pool->PoolObjectCount - 1; i >= 0; --i) {
    T* m = (*pool)[i];
    if (m && m->IsActive()) m->Despawn();
  }
}

// The test is strict and looks at z alone: with the line at z 120, a member at 119.9 goes back and
// one at exactly 120 stays.
template <class T>
void DespawnBehind(Pool<T>* pool, float z) {
  if (!pool) return;
  for (int i = pool->PoolObjectCount - 1; i >= 0; --i) {
    T* m = (*pool)[i];
    if (m && m->IsActive() && m->Object().Position().z < z) m->Despawn();
  }
}

// A null pool counts as 0, and so does an empty slot in a pool.
template <class T>
int CountActive(Pool<T>* pool) {
  int n = 0;
  if (pool)
    for (int i = 0; i < pool->PoolObjectCount; ++i) n += (*pool)[i] && (*pool)[i]->IsActive() ? 1 : 0;
  return n;
}

}  // namespace

std::string_view FxPoolName(FxPool pool) {
  switch (pool) {
    case FxPool::OneShotAudio:
      return "oneShotAudio";
    case FxPool::VehicleCrash:
      return "vehicleCrash";
    case FxPool::ExplosionDebris:
      return "explosionDebris";
    case FxPool::ExplosionSmoke:
      return "explosionSmoke";
    case FxPool::BrokenBox:
      return "brokenBox";
    case FxPool::WheelSparks:
      return "wheelSparks";
    case FxPool::TyreBust:
      return "tyreBust";
    case FxPool::CashPickup:
      return "cashPickup";
    case FxPool::GoldPickup:
      return "goldPickup";
    case FxPool::ExplosionDecal:
      return "explosionDecal";
  }
  return "";
}

std::unique_ptr<ParticlesManager::ParticlePool> ParticlesManager::MakeParticlePool(FxPool pool, int size,
                                                                                   const Korvane::Template* tpl) {
  auto made = std::make_unique<ParticlePool>(nullptr, size, tpl);
  // This refers to the array element itself, and the listeners below keep using it after the
  // method returns. The manager must therefore stay at the same address for as long as pool
  // members can raise their event.
  int& count = spawnCounts_[static_cast<size_t>(pool)];
  // Counting hangs on the event rather than on TryPlay, so an effect that a caller takes and
  // spawns itself is counted too. A Spawn ignored because the effect is already out raises nothing
  // and adds nothing.
  for (int i = 0; i < made->PoolObjectCount; ++i)
    if (ParticlePoolObject* m = (*made)[i]) m->OnSpawnedEvent.Add([&count] { ++count; });
  return made;
}

void ParticlesManager::Initialize() {
  // The audio pool is made first and stands for all ten. Without this check a second call would
  // replace the pools and destroy members that others may still hold.
  if (audioPool_) return;
  audioPool_ = std::make_unique<Pool<AudioOneShotPoolObject>>(nullptr, AUDIO_POOL_SIZE, oneShotAudioPlayer);
  vehicleCrashPool_ = MakeParticlePool(FxPool::VehicleCrash, VEHICLE_CRASH_POOL_SIZE, vehicleCrashParticles);
  explosionDebrisPool_ =
      MakeParticlePool(FxPool::ExplosionDebris, EXPLOSION_DEBRIS_POOL_SIZE, explosionDebrisParticles);
  explosionSmokePool_ = MakeParticlePool(FxPool::ExplosionSmoke, EXPLOSION_SMOKE_POOL_SIZE, explosionSmokeParticles);
  brokenBoxPool_ = MakeParticlePool(FxPool::BrokenBox, BROKEN_BOX_POOL_SIZE, brokenBoxParticles);
  wheelSparksPool_ = MakeParticlePool(FxPool::WheelSparks, WHEEL_SPARKS_POOL_SIZE, wheelSparksParticles);
  tyreBustPool_ = MakeParticlePool(FxPool::TyreBust, TYRE_BUST_POOL_SIZE, tyreBustParticles);
  cashPickupPool_ = MakeParticlePool(FxPool::CashPickup, CASH_PICKUP_POOL_SIZE, cashPickupParticles);
  goldPickupPool_ = MakeParticlePool(FxPool::GoldPickup, GOLD_PICKUP_POOL_SIZE, goldPickupParticles);
  explosionDecalPool_ = std::make_unique<Pool<PoolObject>>(nullptr, EXPLOSION_DECAL_POOL_SIZE, explosionDecal);
}

ParticlesManager::ParticlePool* ParticlesManager::ParticlePoolOf(FxPool pool) const {
  switch (pool) {
    case FxPool::VehicleCrash:
      return vehicleCrashPool_.get();
    case FxPool::ExplosionDebris:
      return explosionDebrisPool_.get();
    case FxPool::ExplosionSmoke:
      return explosionSmokePool_.get();
    case FxPool::BrokenBox:
      return brokenBoxPool_.get();
    case FxPool::WheelSparks:
      return wheelSparksPool_.get();
    case FxPool::TyreBust:
      return tyreBustPool_.get();
    case FxPool::CashPickup:
      return cashPickupPool_.get();
    case FxPool::GoldPickup:
      return goldPickupPool_.get();
    // Sound players and decals have other member types, so their keys give null here. TryPlay
    // therefore returns false for them; they go through TryTakeSoundPlayer and TrySpawnDecal.
    default:
      return nullptr;
  }
}

// Particle effects are left out because they go back by themselves when their system stops.
void ParticlesManager::DespawnFloorDecalsCheck(const Vector3& despawnPosition) {
  DespawnBehind(explosionDecalPool_.get(), despawnPosition.z);
  DespawnBehind(audioPool_.get(), despawnPosition.z);
}

void ParticlesManager::DespawnAllParticles() {
  DespawnActive(vehicleCrashPool_.get());
  DespawnActive(explosionDebrisPool_.get());
  DespawnActive(cashPickupPool_.get());
  DespawnActive(goldPickupPool_.get());
  DespawnActive(explosionSmokePool_.get());
  DespawnActive(wheelSparksPool_.get());
  DespawnActive(tyreBustPool_.get());
  DespawnActive(explosionDecalPool_.get());
  DespawnActive(brokenBoxPool_.get());
  DespawnActive(audioPool_.get());
}

// The member comes back not yet spawned: the caller has to call Spawn, which places it, starts it
// and adds to the count.
ParticlePoolObject* ParticlesManager::TryTakeParticles(FxPool pool) {
  ParticlePool* p = ParticlePoolOf(pool);
  ParticlePoolObject* member = nullptr;
  if (!p || !p->TryGetInactiveFromPool(member)) return nullptr;
  return member;
}

bool ParticlesManager::TryPlay(FxPool pool, const Vector3& position) {
  ParticlePoolObject* member = TryTakeParticles(pool);
  if (!member) return false;
  member->Spawn(position, Quaternion(1, 0, 0, 0));
  return true;
}

bool ParticlesManager::TrySpawnDecal(const Vector3& position) {
  PoolObject* decal = nullptr;
  if (!explosionDecalPool_ || !explosionDecalPool_->TryGetInactiveFromPool(decal)) return false;
  decal->Spawn(position, Quaternion(1, 0, 0, 0));
  // Members of this pool get no counting listener in Initialize, so the count goes up here. A
  // decal taken straight from ExplosionDecalPool() is not counted.
  ++spawnCounts_[static_cast<size_t>(FxPool::ExplosionDecal)];
  return true;
}

AudioOneShotPoolObject* ParticlesManager::TryTakeSoundPlayer(const Vector3& position) {
  AudioOneShotPoolObject* player = nullptr;
  if (!audioPool_ || !audioPool_->TryGetInactiveFromPool(player)) return nullptr;
  // Spawned before it is returned, since PlaySound does nothing on an inactive player.
  player->Spawn(position, Quaternion(1, 0, 0, 0));
  ++spawnCounts_[static_cast<size_t>(FxPool::OneShotAudio)];
  return player;
}

int ParticlesManager::ActiveCount(FxPool pool) const {
  // These two keys are handled first: ParticlePoolOf would give null for them, and the count would
  // be 0 however many were out.
  if (pool == FxPool::OneShotAudio) return CountActive(audioPool_.get());
  if (pool == FxPool::ExplosionDecal) return CountActive(explosionDecalPool_.get());
  return CountActive(ParticlePoolOf(pool));
}

}  // namespace Korvane
