/*
 * Owns the choice of the player's current ability. Initialize builds and parks a copy for each
 * usable template of the level; SetAbility later finds the copy for a pickup, mounts it and makes
 * it the target, which taps and target updates then go to. A run ends on its own or by request,
 * and the finished event brings the ability back to its parking place. Initialize has to come
 * before the first pickup, which otherwise finds no match.
 */
#include "game/abilities/AbilityManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityLayers.h"
#include "game/abilities/AbilityUI.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/level/Level.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

void AbilityManager::OnEnable() {
  // Enabling may happen repeatedly, but the handler is added once and stays until OnDestroy.
  if (subscribed) return;
  subscribed = true;
  Ability::OnAbilityFinished().Add(this, &AbilityManager::Ability_OnAbilityFinished);
}

void AbilityManager::OnDestroy() {
  if (subscribed) Ability::OnAbilityFinished().Remove(this, &AbilityManager::Ability_OnAbilityFinished);
  subscribed = false;
}

void AbilityManager::Initialize(Level* level) {
  if (!level || !level->CanSpawnAbilities()) return;
  AbilityLayers::Apply();
  // Each is mounted on the car once before it is parked, so the car's mount points have room for it
  // and the first pickup of the run allocates nothing.
  PlayerVehicle* car = GetWorld().FindObjectOfType<PlayerVehicle>();
  for (const Template* tpl : level->ExtractAllPlayerAbilityTemplates()) {
    SceneObject* copy = tpl ? GetWorld().Instantiate(*tpl) : nullptr;
    Ability* ability = copy ? copy->GetComponent<Ability>() : nullptr;
    if (!ability) continue;
    abilities.push_back(ability);
    if (car && ability->PickupInfo()) copy->SetParent(GetTransformFromSpawnPoint(car, ability->PickupInfo()->SpawnPoint()), false);
    ability->HideAbility();
  }
}

void AbilityManager::SetAbility(const AbilityPickup* pickup, PlayerVehicle* spawnParentTarget) {
  if (!pickup || !pickup->Info()) return;
  Ability* match = nullptr;
  for (Ability* a : abilities)
    if (a->PickupInfo() == pickup->Info()) {
      match = a;
      break;
    }
  if (!match) return;
  // A replaced ability is parked at once, though its run may end later; by then target already
  // points to the new one.
  if (target && target->PickupInfo() != pickup->Info()) {
    if (target->Running()) target->StopRequest();
    target->HideAbility();
  }
  target = match;
  // Picking up the running ability again just tops it up, without a second routine or another
  // mounting.
  if (target->Running()) {
    target->Refill();
    return;
  }
  target->Ready(GetTransformFromSpawnPoint(spawnParentTarget, pickup->Info()->SpawnPoint()));
  if (abilityUI) abilityUI->DisplayAbility(target);
  if (target->Passive()) TryActivateReadyAbility();
}

bool AbilityManager::TryActivateReadyAbility() {
  if (!target || !target->IsReady()) return false;
  // The run starts before the trigger, so its first step is done when the tap arrives. Taps during
  // a run reach the trigger without starting another routine.
  if (!target->Running()) StartRoutine(target->Run());
  target->OnAbilityTrigger();
  return true;
}

void AbilityManager::TryUpdateAbilityTargets() {
  if (target && target->Running()) target->UpdateAbilityTargets();
}

void AbilityManager::StopAbility() {
  if (!target) return;
  target->StopRequest();
  target->HideAbility();
  // With no target, a finished event arriving later is ignored; the ability has been parked above.
  target = nullptr;
  if (abilityUI) abilityUI->DisplayAbility(nullptr);
}

SceneObject* AbilityManager::GetTransformFromSpawnPoint(PlayerVehicle* vehicle, PickupSpawnPoint point) {
  if (!vehicle) return nullptr;
  SceneObject* spot = nullptr;
  if (point == PickupSpawnPoint::Top)
    spot = vehicle->AbilitySpawnPointTop();
  else if (point == PickupSpawnPoint::Front)
    spot = vehicle->AbilitySpawnPointFront();
  // Other spawn points, and cars lacking the chosen mount, fall back to the car's own object.
  return spot ? spot : &vehicle->Object();
}

void AbilityManager::Ability_OnAbilityFinished(Ability* ability) {
  if (!ability || !target) return;
  ability->HideAbility();
  // When one ability has replaced another, the old one's end must not clear the new one's display.
  // The target is kept, but taps fail until it is readied again.
  if (target == ability && abilityUI) abilityUI->DisplayAbility(nullptr);
}

}  // namespace Korvane
