// The level's rewards: what the run's pickups pay into the attempt, and the sounds they make.
#include "engine/audio/AudioSource.h"
#include "game/flow/LevelManager.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/ui/LevelMainUI.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Management {

void LevelManager::SubscribeRewardEvents() {
  ValuablePickup::OnValuablePickedUpEvent().Add(this, &LevelManager::OnValuablePickedUp);
  AbilityPickup::OnAbilityPickedUpEvent().Add(this, &LevelManager::OnAbilityPickedUp);
}

void LevelManager::UnsubscribeRewardEvents() {
  ValuablePickup::OnValuablePickedUpEvent().Remove(this, &LevelManager::OnValuablePickedUp);
  AbilityPickup::OnAbilityPickedUpEvent().Remove(this, &LevelManager::OnAbilityPickedUp);
}

namespace {
void PlayPickupSound(AudioSource* source, const Pickup& pickup) {
  if (!source || !pickup.PickupSounds()) return;
  if (const AudioClipPtr& clip = pickup.PickupSounds()->GetRandomSound()) source->PlayOneShot(clip);
}
}  // namespace

void LevelManager::OnValuablePickedUp(ValuablePickup* valuable) {
  if (!valuable) return;
  if (const ValuablePickupInfo* info = valuable->Info()) {
    if (info->PayType() == PayType::Gold) {
      attemptScore += GOLD_PICKUP_SCORE;
      attemptGold += info->Value();
    } else {
      attemptScore += CASH_PICKUP_SCORE;
      attemptCash += info->Value();
    }
    if (levelUI) levelUI->scoreHud.UpdateRankNow(attemptScore, true);
  }
  // Whatever it paid, and even after a crash: the chime, and back to its pool.
  PlayPickupSound(sfxSource, *valuable);
  valuable->Despawn();
}

void LevelManager::OnAbilityPickedUp(AbilityPickup* abilityPickup) {
  PlayerVehicle* player = Player();
  if (!abilityPickup || !player || player->Crashed()) return;  // after a crash the pickup stays
  PlayPickupSound(sfxSource, *abilityPickup);
  abilityPickup->Despawn();
}

}  // namespace Korvane::Management
