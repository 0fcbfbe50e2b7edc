// The level's rewards: the road's events turned into the attempt's score, cash and gold, into task
// counts, particles, sounds, camera shakes, and the slow motion of a nudge.
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/RocketProjectile.h"
#include "game/damage/Damage.h"
#include "game/flow/LevelManager.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Obstacle.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/progression/Task.h"
#include "game/road/ModuleManager.h"
#include "game/services/GameManager.h"
#include "game/ui/CollectHud.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/TextInterpolate.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/Wheel.h"

namespace Korvane::Management {

// The class-wide events of the road between the crash and the pause (LevelManager.cpp), in this
// order; the player's nudge once the player exists.
void LevelManager::SubscribeRewardEvents() {
  // Each Add needs its matching Remove in UnsubscribeRewardEvents, so a new event has to be
  // entered in both lists.
  RoadVehicle::OnBodyCollisionEvent().Add(this, &LevelManager::OnVehicleBodyCollsion);
  Damage::OnTyreBustEvent().Add(this, &LevelManager::SpawnTyreBustParticles);
  Damage::RequestWheelSparksEvent().Add(this, &LevelManager::SpawnWheelSparks);
  ValuablePickup::OnValuablePickedUpEvent().Add(this, &LevelManager::OnValuablePickedUp);
  AbilityPickup::OnAbilityPickedUpEvent().Add(this, &LevelManager::OnAbilityPickedUp);
  RocketProjectile::OnRocketHitEvent().Add(this, &LevelManager::OnRocketHit);
  ForceField::OnBarrierHitEvent().Add(this, &LevelManager::OnForceFieldHit);
  ValuableDrop::OnDropRequest().Add(this, &LevelManager::ValuableDrop_OnDropRequest);
  LaneBlock::OnHitByVehicleEvent().Add(this, &LevelManager::OnLaneBlockHitByVehicle);
  Obstacle::OnDropObstacleHitVehicle().Add(this, &LevelManager::OnDropObstacleHitVehicle);
}

void LevelManager::SubscribeNudge() {
  // The assignment inside the test is intended: it remembers the player's vehicle and gives up if
  // there is none. An existing source means the handler is already attached, and a second one
  // could score a nudge twice.
  if (nudgeSource_ || !(nudgeSource_ = Player())) return;
  nudgeSource_->OnPlayerNudgeEvent.Add(this, &LevelManager::OnPlayerNudgeEffect);
}

void LevelManager::UnsubscribeRewardEvents() {
  RoadVehicle::OnBodyCollisionEvent().Remove(this, &LevelManager::OnVehicleBodyCollsion);
  Damage::OnTyreBustEvent().Remove(this, &LevelManager::SpawnTyreBustParticles);
  Damage::RequestWheelSparksEvent().Remove(this, &LevelManager::SpawnWheelSparks);
  ValuablePickup::OnValuablePickedUpEvent().Remove(this, &LevelManager::OnValuablePickedUp);
  AbilityPickup::OnAbilityPickedUpEvent().Remove(this, &LevelManager::OnAbilityPickedUp);
  RocketProjectile::OnRocketHitEvent().Remove(this, &LevelManager::OnRocketHit);
  ForceField::OnBarrierHitEvent().Remove(this, &LevelManager::OnForceFieldHit);
  ValuableDrop::OnDropRequest().Remove(this, &LevelManager::ValuableDrop_OnDropRequest);
  LaneBlock::OnHitByVehicleEvent().Remove(this, &LevelManager::OnLaneBlockHitByVehicle);
  Obstacle::OnDropObstacleHitVehicle().Remove(this, &LevelManager::OnDropObstacleHitVehicle);
  // Removes from the remembered vehicle and not from Player(), which may return null or another
  // vehicle by now.
  if (nudgeSource_) nudgeSource_->OnPlayerNudgeEvent.Remove(this, &LevelManager::OnPlayerNudgeEffect);
  nudgeSource_ = nullptr;
  // The next scene must not run at a quarter speed.
  EndSlowMotion();
}

namespace {

void PlayPickupSound(AudioSource* source, const Pickup& pickup) {
  // Sounds are optional: a missing source, sound group or clip means silence.
  if (!source || !pickup.PickupSounds()) return;
  if (const AudioClipPtr& clip = pickup.PickupSounds()->GetRandomSound()) source->PlayOneShot(clip);
}

void CountTask(Task* task) {
  // Tasks are optional, and inactive or completed ones are not counted any further.
  if (task && task->IsActive() && !task->Complete()) task->IncrementAmount(1);
}

}  // namespace

void LevelManager::ChangeScore(int delta) {
  // A score of 60 with a penalty of 100 becomes 0, not -40, so the next 50 points show as 50.
  attemptScore = std::max(0, attemptScore + delta);
  if (levelUI && levelUI->scoreHud) levelUI->scoreHud->UpdateRankNow(attemptScore, true);
}

void LevelManager::PlayEffect(FxPool pool, const Vector3& position) {
  if (particlesManager_) particlesManager_->TryPlay(pool, position);
}

void LevelManager::OnVehicleBodyCollsion(Vector3 worldPosition) { PlayEffect(FxPool::VehicleCrash, worldPosition); }

void LevelManager::OnValuablePickedUp(ValuablePickup* valuable) {
  if (!valuable) return;
  // A pickup without info pays nothing but still chimes and despawns below.
  if (const ValuablePickupInfo* info = valuable->Info()) {
    const Vector3 at = valuable->Object().Position();
    // The score depends on the kind alone, the purse on the pickup's value: gold worth 3 adds 250
    // points and 3 gold. Any pay type other than Gold is treated as cash.
    if (info->PayType() == PayType::Gold) {
      ChangeScore(GOLD_PICKUP_SCORE);
      attemptGold += info->Value();
      if (levelUI && levelUI->collectHud) levelUI->collectHud->CollectedGoldText().InterpolateText(attemptGold);
      PlayEffect(FxPool::GoldPickup, at);
    } else {
      ChangeScore(CASH_PICKUP_SCORE);
      attemptCash += info->Value();
      if (levelUI && levelUI->collectHud) levelUI->collectHud->CollectedCashText().InterpolateText(attemptCash);
      PlayEffect(FxPool::CashPickup, at);
    }
  }
  // Whatever it paid, and even after a crash: the chime, and back to its pool.
  PlayPickupSound(sfxSource, *valuable);
  // Last, because the position, the value and the sounds are all read from the pickup before it
  // goes back.
  valuable->Despawn();
}

void LevelManager::OnAbilityPickedUp(AbilityPickup* abilityPickup) {
  PlayerVehicle* player = Player();
  if (!abilityPickup || !player || player->Crashed()) return;  // after a crash the pickup stays
  // The ability and the sound are taken from the pickup, so both steps come before its Despawn.
  if (abilityManager_) abilityManager_->SetAbility(abilityPickup, player);
  PlayPickupSound(sfxSource, *abilityPickup);
  abilityPickup->Despawn();
}

void LevelManager::OnRocketHit(Vector3 position) {
  if (helicopter) helicopter->ShakeCamera();
  PlayEffect(FxPool::ExplosionSmoke, position);
  PlayEffect(FxPool::ExplosionDebris, position);
  // Keeps x and z of the hit but replaces its height: a hit at (2, 1.4, 90) leaves its mark at (2,
  // 0.025, 90).
  if (particlesManager_) particlesManager_->TrySpawnDecal(Vector3(position.x, EXPLOSION_DECAL_HEIGHT, position.z));
  CountTask(destroyWithRocketTask);
  ChangeScore(ROCKET_HIT_SCORE);
}

void LevelManager::OnForceFieldHit(bool initialHit) {
  // Repeated contact with the same thing brings no shake, task count or score.
  if (!initialHit) return;
  if (helicopter) helicopter->ShakeCamera();
  CountTask(destroyWithBarrierTask);
  ChangeScore(FORCE_FIELD_HIT_SCORE);
}

// Every nudge scores, but only one slow motion runs at a time: two nudges in quick succession give
// 300 points, two counted nudges and one slow motion.
void LevelManager::OnPlayerNudgeEffect() {
  ++stats_.nudges;
  SlowMotionEffect(false);
  ChangeScore(NUDGE_SCORE);
}

void LevelManager::ValuableDrop_OnDropRequest(Vector3 position, int count, const Korvane::Template* tpl) {
  Pool<ValuablePickup>* pool = moduleManager_ ? moduleManager_->ValuablePickupPool() : nullptr;
  for (int i = 0; i < count; ++i) {
    const Vector3 offset = Random::OnUnitSphere() * DROP_SCATTER_RADIUS;
    ValuablePickup* valuable = nullptr;
    // When the pool is missing or has nothing to give, this valuable is skipped, so fewer than
    // count may appear; dropsSpawned counts those that did.
    if (!pool || !pool->TryGetInactiveFromPool(tpl, valuable)) continue;
    // The sphere's x and y become ground x and z, which scatters the valuables within 2 m at one
    // height. An offset of x 1.2 and y -0.8 around a wreck at (0, 0, 50) gives (1.2, 1, 49.2).
    valuable->Spawn(position + Vector3(offset.x, DROP_HEIGHT, offset.y), Quaternion(1, 0, 0, 0));
    ++stats_.dropsSpawned;
  }
  // Once after the loop and not per valuable, so the refresh comes when all of them are out.
  if (abilityManager_) abilityManager_->TryUpdateAbilityTargets();
}

void LevelManager::SpawnWheelSparks(Wheel* wheel) {
  // Tested before anything is taken from the pool, so no sparks are taken without a wheel to carry
  // them.
  if (!wheel || !particlesManager_) return;
  if (ParticlePoolObject* sparks = particlesManager_->TryTakeParticles(FxPool::WheelSparks))
    wheel->SetWheelSparks(sparks);
}

void LevelManager::SpawnTyreBustParticles(Vector3 position) {
  // Counted before the particle check, so the statistic does not depend on effects being present.
  ++stats_.tyreBursts;
  PlayEffect(FxPool::TyreBust, position);
  if (!particlesManager_) return;
  const SoundGroup* sounds = particlesManager_->TryeBustSounds();
  if (AudioOneShotPoolObject* player = particlesManager_->TryTakeSoundPlayer(position))
    if (sounds) player->PlaySound(sounds->GetRandomSound());
}

void LevelManager::OnLaneBlockHitByVehicle(LaneBlock* laneBlock, bool isPlayer) {
  PlayerVehicle* player = Player();
  if (!isPlayer || !laneBlock || !player) return;
  // Blocks that crash the car end the attempt instead; the force field takes the blow.
  if (player->Crashed() || laneBlock->CauseVehicleCrash() || player->indestructable) return;
  ChangeScore(-LANE_BLOCK_PENALTY);
}

void LevelManager::OnDropObstacleHitVehicle(bool hitPlayerVehicle, Obstacle* obstacle) {
  if (!obstacle) return;
  if (hitPlayerVehicle) {
    PlayerVehicle* player = Player();
    // A hit by the crashed player's vehicle leaves without penalty, effect or sound; hits by other
    // vehicles still break the box visibly.
    if (player && player->Crashed()) return;
    // An indestructible player loses no points, but the box still breaks with its effect and
    // sound.
    if (player && !player->indestructable) ChangeScore(-DROP_OBSTACLE_PENALTY);
  }
  const Vector3 at = obstacle->Object().Position();
  PlayEffect(FxPool::BrokenBox, at);
  if (!particlesManager_ || !obstacle->BreakSounds()) return;
  if (AudioOneShotPoolObject* player = particlesManager_->TryTakeSoundPlayer(at))
    player->PlaySound(obstacle->BreakSounds()->GetRandomSound());
}

void LevelManager::SlowMotionEffect(bool shakeCamera) {
  // Asks the scheduler instead of trusting the handle, which may still hold the id of a routine
  // that has ended.
  if (slowEffect_ && GetWorld().Routines().IsRunning(slowEffect_.id)) return;
  if (shakeCamera && helicopter) helicopter->ShakeCamera();
  ++stats_.slowMotions;
  slowEffect_ = StartRoutine(SlowTime());
}

// Counts real, unpaused time, so it lasts 1.5 s however slow the game runs; a crash ends it at once.
Routine LevelManager::SlowTime() {
  float t = 0;
  // The flag set next tells EndSlowMotion that there is a slowdown to undo.
  GameManager::BeginSlowMotion(SLOW_MOTION_TIME_SCALE, SLOW_MOTION_SFX_PITCH);
  slowMotionRunning_ = true;
  for (;;) {
    PlayerVehicle* player = Player();
    // Clamp returns the limit itself, so the exact comparison is reached.
    if (t == SLOW_MOTION_DURATION || (player && player->Crashed())) break;
    // Unscaled time is not slowed by the effect, and paused frames add 0. At quarter speed the 1.5
    // s of real time cover 0.375 s of game time.
    const float d = GameManager::IsPaused() ? 0.f : Time::UnscaledDeltaTime();
    t = Math::Clamp(t + d, 0.f, SLOW_MOTION_DURATION);
    co_await NextFrame();
  }
  EndSlowMotion();
}

void LevelManager::EndSlowMotion() {
  // Both the routine's end and UnsubscribeRewardEvents come here. The flag makes a second call do
  // nothing, so each BeginSlowMotion is ended once.
  if (!slowMotionRunning_) return;
  slowMotionRunning_ = false;
  slowEffect_ = {};
  GameManager::EndSlowMotion();
}

}  // namespace Korvane::Management
