// The magnet on the car's roof: while it lasts it spins and pulls every valuable on the road within
// its radius into the car, where the pickup collects it. It outlasts its time while a valuable it
// pulls is still in reach.
#pragma once
#include <vector>

#include "game/abilities/Ability.h"
#include "game/core/Pool.h"

namespace Korvane {

class AudioSource;
class ModuleManager;
class ParticleSystem;
class PlayerVehicle;
class SoundGroup;
class ValuablePickup;

class Magnet : public Ability {
 public:
  static constexpr float PULL_SPEED = 55.f;  // m/s towards the car
  static constexpr float SPIN_SPEED = 90.f;  // degrees per second about its own vertical axis

  // Authored.
  float radius = 20;
  ModuleManager* moduleManager = nullptr;        // found in the scene when not set
  Pool<ValuablePickup>* valuablePool = nullptr;  // the module manager's, when not set
  PlayerVehicle* playerVehicle = nullptr;        // found in the scene when not set
  AudioSource* pullSource = nullptr;             // the pull's hum, looped while it runs
  const SoundGroup* pullSounds = nullptr;
  ParticleSystem* fieldParticles = nullptr;  // sparks drawn in while it runs

  const std::vector<ValuablePickup*>& ActiveValuables() const { return activeValuables; }
  // Valuables pulled since the magnet last started.
  int PullCount() const { return pullCount; }

  bool Passive() const override { return true; }
  Routine Run() override;
  void OnAbilityTrigger() override {}
  void UpdateAbilityTargets() override;

  void OnEnable() override;

 private:
  void FindScene();
  Pool<ValuablePickup>* TargetPool() const;
  void Reserve(const Pool<ValuablePickup>& pool);
  // One frame's pull; true while something is in reach.
  bool Pull(float dt);

  std::vector<ValuablePickup*> activeValuables;
  std::vector<const ValuablePickup*> pulled;  // counted once each per run
  int pullCount = 0;
};

}  // namespace Korvane
