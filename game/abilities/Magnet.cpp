/*
 * Draws valuables to the car while the ability runs. Run lists the active members of the valuable
 * pool once, then spins the magnet and moves the listed ones each frame. Valuables that become
 * active later are pulled only after UpdateAbilityTargets has rebuilt the list.
 */
#include "game/abilities/Magnet.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/Pickup.h"
#include "game/road/ModuleManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

// The lists are sized here, before the run, so that neither the first pickup nor a relisting allocates.
void Magnet::OnEnable() {
  FindScene();
  if (Pool<ValuablePickup>* pool = TargetPool()) Reserve(*pool);
}

void Magnet::FindScene() {
  if (!moduleManager) moduleManager = GetWorld().FindObjectOfType<ModuleManager>();
  if (!playerVehicle) playerVehicle = GetWorld().FindObjectOfType<PlayerVehicle>();
}

Pool<ValuablePickup>* Magnet::TargetPool() const {
  // A pool set by hand wins over the module manager's; with neither there is nothing to pull.
  return valuablePool ? valuablePool : moduleManager ? moduleManager->ValuablePickupPool() : nullptr;
}

void Magnet::Reserve(const Pool<ValuablePickup>& pool) {
  // Both lists are reserved only here and to the same size, so one capacity answers for both.
  if (activeValuables.capacity() >= static_cast<size_t>(pool.PoolObjectCount)) return;
  activeValuables.reserve(static_cast<size_t>(pool.PoolObjectCount));
  pulled.reserve(static_cast<size_t>(pool.PoolObjectCount));
}

void Magnet::UpdateAbilityTargets() {
  activeValuables.clear();
  Pool<ValuablePickup>* pool = TargetPool();
  if (!pool) return;
  Reserve(*pool);
  for (int i = 0; i < pool->PoolObjectCount; ++i)
    if (ValuablePickup* v = (*pool)[i]; v && v->IsActive()) activeValuables.push_back(v);
}

bool Magnet::Pull(float dt) {
  if (!playerVehicle) return false;
  const Renderer* body = playerVehicle->Renderer();
  // Aims at the middle of the car's visible body, or at its origin when it has no renderer.
  const Vector3 centre = body ? body->GetBounds().center : playerVehicle->Object().Position();
  bool inReach = false;
  for (ValuablePickup* v : activeValuables) {
    // Collected and parked since the list was made: no longer on the road.
    if (!v->IsActive() || v->PickedUp()) continue;
    SceneObject& o = v->Object();
    const Vector3 p = o.Position();
    if (Math::Distance(centre, p) > radius) continue;
    // One step is at most 55 * 0.02 = 1.1 m in a 0.02 s frame, and MoveTowards stops at the centre
    // instead of passing it.
    o.SetPosition(Math::MoveTowards(p, centre, PULL_SPEED * dt));
    inReach = true;
    // A valuable is moved on many frames; the search keeps it from being counted again on each.
    if (std::find(pulled.begin(), pulled.end(), v) == pulled.end()) {
      if (pulled.size() < pulled.capacity()) pulled.push_back(v);
      ++pullCount;
    }
  }
  return inReach;
}

Routine Magnet::Run() {
  OnStarted();
  // Looks again for whatever OnEnable did not find.
  FindScene();
  pulled.clear();
  UpdateAbilityTargets();
  if (pullSource && pullSounds) {
    pullSource->SetClip(pullSounds->GetRandomSound());
    pullSource->SetLoop(true);
    pullSource->Play();
  }
  if (fieldParticles) fieldParticles->Play();
  while (!stopRequested) {
    const float dt = Time::DeltaTime();
    useTime = std::max(0.f, useTime - dt);
    // With 0.01 s left and a 0.02 s frame the time drops to 0, but a valuable 12 m away makes Pull
    // return true and the loop goes on. It ends on the first frame with nothing in reach.
    bool keepGoing = useTime > 0;
    Object().RotateLocal(Vector3(0, SPIN_SPEED * dt, 0));
    if (Pull(dt)) keepGoing = true;
    if (!keepGoing) break;
    co_await NextFrame();
  }
  if (pullSource) pullSource->Stop();
  if (fieldParticles) fieldParticles->Stop(true, StopBehavior::StopEmittingAndClear);
  OnFinished();
}

}  // namespace Korvane
