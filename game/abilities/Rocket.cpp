/*
 * Fires pooled rockets from the launcher, one per accepted trigger. OnAbilityTrigger spends a use,
 * hides the launcher and starts fireTimer; Run counts that timer down and shows the launcher
 * again. Run must therefore be going for a second shot to become possible.
 */
#include "game/abilities/Rocket.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/RocketProjectile.h"

namespace Korvane {

void Rocket::OnCreate() {
  renderer = Object().GetComponentInChildren<Renderer>(true);
  animator = Object().GetComponentInChildren<Animator>(true);
}

void Rocket::OnStart() { EnsurePool(); }

void Rocket::EnsurePool() {
  // Called from both OnStart and Ready, so whichever comes first makes the pool. A slot stays null
  // when its copy has no projectile component.
  if (poolMade || !projectileTemplate) return;
  poolMade = true;
  for (RocketProjectile*& slot : rocketPool) {
    SceneObject* copy = GetWorld().Instantiate(*projectileTemplate);
    slot = copy ? copy->GetComponent<RocketProjectile>() : nullptr;
    if (slot) slot->Despawn(false);
  }
}

bool Rocket::LauncherShown() const { return renderer && renderer->Enabled(); }

void Rocket::ShowLauncher(bool shown) {
  if (renderer) renderer->SetEnabled(shown);
  if (animator) animator->SetEnabled(shown);
}

void Rocket::StopParticles() {
  if (rocketParticles) rocketParticles->Stop(true, StopBehavior::StopEmittingAndClear);
}

void Rocket::Ready(SceneObject* parent) {
  Ability::Ready(parent);
  EnsurePool();
  ShowLauncher(true);
  fireTimer = 0;
  if (rocketParticles) rocketParticles->Play();
}

void Rocket::OnAbilityTrigger() {
  if (useCount <= 0 || fireTimer != 0) return;
  --useCount;
  fireTimer = useDelay;
  ShowLauncher(false);
  StopParticles();
  const Vector3 from = (launchPoint ? launchPoint : &Object())->Position();
  for (RocketProjectile* p : rocketPool)
    if (p && !p->IsActive()) {
      p->Spawn(from);
      return;
    }
}

Routine Rocket::Run() {
  OnStarted();
  while (!stopRequested) {
    if (fireTimer > 0) {
      // The clamp lands on exactly 0, which OnAbilityTrigger tests for. With a 0.2 s delay and
      // 0.125 s frames the timer goes to 0.075, then 0.
      fireTimer = std::clamp(fireTimer - Time::DeltaTime(), 0.f, useDelay);
      if (fireTimer <= 0) {
        ShowLauncher(true);
        if (rocketParticles) rocketParticles->Play();
      }
    }
    // The last shot ends the run without waiting out the reload.
    if (useCount <= 0) break;
    co_await NextFrame();
  }
  StopParticles();
  if (animator) animator->SetEnabled(false);
  OnFinished();
}

}  // namespace Korvane
