// The rocket launcher on the car's roof: each tap fires one rocket from a limited number, then the
// launcher reloads for a moment (hidden, then shown again with its reload animation). The launcher
// makes its six projectiles once and reuses them; rockets in flight go on after it is spent.
#pragma once
#include <array>

#include "game/abilities/Ability.h"

namespace Korvane {

class Animator;
class ParticleSystem;
class Renderer;
class RocketProjectile;
class Template;

class Rocket : public Ability {
 public:
  static constexpr int POOL_SIZE = 6;

  // Authored.
  float useDelay = 0.2f;  // seconds between two shots
  const Korvane::Template* projectileTemplate = nullptr;
  ParticleSystem* rocketParticles = nullptr;  // the loaded launcher's idle effect
  SceneObject* launchPoint = nullptr;         // where rockets leave; the launcher itself when unset

  float FireTimer() const { return fireTimer; }
  const std::array<RocketProjectile*, POOL_SIZE>& RocketPool() const { return rocketPool; }
  bool LauncherShown() const;

  bool Passive() const override { return false; }
  void Ready(SceneObject* parent) override;
  Routine Run() override;
  void OnAbilityTrigger() override;
  void UpdateAbilityTargets() override {}

  void OnCreate() override;
  void OnStart() override;

 private:
  void EnsurePool();
  void ShowLauncher(bool shown);
  void StopParticles();

  std::array<RocketProjectile*, POOL_SIZE> rocketPool{};
  bool poolMade = false;
  float fireTimer = 0;
  Renderer* renderer = nullptr;
  Animator* animator = nullptr;
};

}  // namespace Korvane
