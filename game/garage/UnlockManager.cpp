/*
 * Sells random prizes and runs the garage door sequence that reveals them. TryUnlock checks, takes
 * the price, draws either one vehicle or a prize for each of three slots, saves, and only then
 * starts the door. OnUpdate watches for the timeline's end and raises the matching event.
 * unlockedVehicle carries a won car from the draw to SelectUnlockedVehicle, which clears it;
 * playingGarageTimeline blocks another draw or door run meanwhile. The candidate and available
 * lists are scratch space, cleared before each use.
 */
#include "game/garage/UnlockManager.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/UnlockOption.h"
#include "game/garage/UnlockSlot.h"
#include "game/garage/VehicleSelection.h"
#include "game/savedata/GameData.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane {

namespace {

// Parts of kind T of one vehicle that have this rarity and that its status does not own, in database
// order.
template <class T>
void CollectLocked(const SkinDataBase& skins, const Data::VehicleStatus& status, const Rarity* rarity,
                   std::vector<const CustomPart*>& out) {
  // Appends without clearing, so the caller can pool several kinds in one list. Rarities are
  // compared by address, so parts must point to the very object that was drawn.
  const int n = skins.CustomPartCount<T>();
  for (int i = 0; i < n; ++i) {
    const T* part = skins.GetCustomPartByIndex<T>(i);
    if (part && part->Rarity() == rarity && !status.HasUnlockedCustomPart(part)) out.push_back(part);
  }
}

template <class T>
bool AnyLocked(const SkinDataBase& skins, const Data::VehicleStatus& status, const UnlockOption& option) {
  const int n = skins.CustomPartCount<T>();
  for (int i = 0; i < n; ++i) {
    const T* part = skins.GetCustomPartByIndex<T>(i);
    // A rarity of weight 0 is never drawn, so its parts are not "left to win".
    if (part && part->Rarity() && part->Rarity()->Weight() > 0 && option.ContainsRarity(part->Rarity()) &&
        !status.HasUnlockedCustomPart(part))
      return true;
  }
  return false;
}

}  // namespace

// Looked up on each call instead of being kept; it can be null, and callers have to test for that.
Data::GameData* UnlockManager::Data() const {
  Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo();
  return global ? global->GameData() : nullptr;
}

void UnlockManager::OnCreate() {
  director = Object().GetComponent<TimelinePlayer>();
  vehicleSelection = Object().GetComponent<VehicleSelection>();
  colorGroups = {bodyAndWheelColors, emissionColors, glassColors};
  Data::GameData* data = Data();
  if (!data) {
    Log::Warning("The garage opened without a saved game; its vehicles have no status.");
    return;
  }
  // The groups must be gathered before this call, which hands them to the saved game.
  data->AddNewReferenceColors(colorGroups);
  data->AddNewPlayableVehicles(allVehicles);
}

// ---- what can be won ----

bool UnlockManager::CanUnlockWithCashOption() const {
  const Data::GameData* data = Data();
  return cashUnlockOption && data && cashUnlockOption->CanPay(*data) && CanUnlockWithOption(*cashUnlockOption);
}

bool UnlockManager::CanUnlockWithGoldOption() const {
  const Data::GameData* data = Data();
  return goldUnlockOption && data && goldUnlockOption->CanPay(*data) && CanUnlockWithOption(*goldUnlockOption);
}

// Tells whether at least one car, colour or part is left to win, whatever the player can afford.
// The value prizes of UnlockOther do not count, so an option with nothing else left is refused.
bool UnlockManager::CanUnlockWithOption(const UnlockOption& option) const {
  const Data::GameData* data = Data();
  if (!data) return false;
  if (option.AllowVehicleUnlock())
    for (const GarageVehicle* v : allVehicles)
      if (v && v->Status() && !v->Unlocked()) return true;
  if (option.AllowColorUnlock())
    for (const ReferenceColorGroup* group : colorGroups)
      if (group)
        for (const ReferenceColor* c : group->referenceColors)
          if (c && !data->HasUnlockedColor(*c)) return true;
  if (option.AllowCustomPartUnlock())
    for (const GarageVehicle* v : allVehicles) {
      // Being owned is not required: parts of a locked car count as prizes too, as they do in
      // TryUnlockSkin.
      if (!v || !v->Status() || !v->SkinDataBase()) continue;
      const SkinDataBase& skins = *v->SkinDataBase();
      if (AnyLocked<CustomPaintJob>(skins, *v->Status(), option) || AnyLocked<CustomDecal>(skins, *v->Status(), option) ||
          AnyLocked<CustomWheel>(skins, *v->Status(), option))
        return true;
    }
  return false;
}

// ---- the paid draw ----

bool UnlockManager::TryUnlockWithCashOption(const std::array<UnlockSlot*, 3>& slots) {
  return TryUnlock(slots, cashUnlockOption);
}

bool UnlockManager::TryUnlockWithGoldOption(const std::array<UnlockSlot*, 3>& slots) {
  return TryUnlock(slots, goldUnlockOption);
}

bool UnlockManager::TryUnlock(const std::array<UnlockSlot*, 3>& slots, const UnlockOption* option) {
  Data::GameData* data = Data();
  if (!option || !data) return false;
  // Refused before paying: a door still moving could not start again, and the player would have
  // paid for a sequence that never shows; an option with nothing left would take money for nothing.
  if (playingGarageTimeline || !option->CanPay(*data) || !CanUnlockWithOption(*option)) return false;
  // The last point at which the draw can fail; after this the player has paid and gets a prize.
  if (!option->TryUnlockByCostRequirement(*data)) return false;
  (option->payType == PayType::Gold ? stats_.goldUnlocks : stats_.cashUnlocks) += 1;
  // Forgets a car from an earlier draw, so the door does not present it again when this draw
  // yields slot prizes.
  unlockedVehicle = nullptr;
  GarageVehicle* vehicle = nullptr;
  // The order of the tests matters. The chance is rolled only if the option allows cars, and
  // TryUnlockVehicle comes last because it hands the car over as it succeeds. If no car is left,
  // the draw goes on to the slots.
  if (option->AllowVehicleUnlock() && Random::Value() <= VEHICLE_UNLOCK_CHANCE && TryUnlockVehicle(vehicle)) {
    unlockedVehicle = vehicle;
    ++stats_.cars;
  } else {
    // Once a slot has given a value prize, the later ones are told not to roll one, so luck alone
    // gives at most one in three. More can still come when no colour or part is left.
    const UnlockedInfo first = UnlockForSlot(slots[0], *option, true);
    const UnlockedInfo second = UnlockForSlot(slots[1], *option, !first.UnlockedOther());
    UnlockForSlot(slots[2], *option, !first.UnlockedOther() && !second.UnlockedOther());
  }
  // The price and the prizes are kept at once: a crash or a closed app cannot lose either.
  if (Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo()) global->SaveGameData();
  PlayOpenGarageTimeline();
  return true;
}

bool UnlockManager::TryUnlockVehicle(GarageVehicle*& vehicle) {
  vehicle = nullptr;
  candidateVehicles.clear();
  for (size_t i = 0; i < allVehicles.size(); ++i)
    if (allVehicles[i] && allVehicles[i]->Status() && !allVehicles[i]->Unlocked())
      candidateVehicles.push_back(static_cast<int>(i));
  if (candidateVehicles.empty()) return false;
  // Random::Range excludes its upper bound, so with three candidates it yields 0, 1 or 2. The pick
  // indexes the candidate list, whose entry in turn indexes allVehicles.
  vehicle = allVehicles[static_cast<size_t>(
      candidateVehicles[static_cast<size_t>(Random::Range(0, static_cast<int>(candidateVehicles.size())))])];
  vehicle->Status()->unlocked = true;
  candidateVehicles.clear();
  return true;
}

// Rolls 1 to 10. A 9 or 10 (20%) tries a part first, 4 to 8 (50%) a colour first, each falling
// back on the other; 1 to 3 (30%) goes straight to a value prize. With allowOther false, 1 to 3
// also try a colour first, making that 80%. If both tries fail, the value prize is given even when
// allowOther is false. A null slot still wins its prize; it just is not shown.
UnlockedInfo UnlockManager::UnlockForSlot(UnlockSlot* slot, const UnlockOption& option, bool allowOther) {
  const int n = Random::Range(1, 11);
  const CustomPart* part = nullptr;
  const ReferenceColor* color = nullptr;
  std::string vehicleName;
  if (n >= 9) {
    if (!TryUnlockSkin(option, part, vehicleName)) TryUnlockReferenceColor(option, color);
  } else if (n >= 4 || !allowOther) {
    if (!TryUnlockReferenceColor(option, color)) TryUnlockSkin(option, part, vehicleName);
  }
  if (part) {
    if (slot) slot->ShowSkin(*part, vehicleName);
    CountPart(part);
    return UnlockedInfo(false, false, true, false);
  }
  if (color) {
    if (slot) slot->ShowColor(*color);
    ++stats_.colours;
    return UnlockedInfo(false, false, false, true);
  }
  Data::GameData* data = Data();
  if (!data) return UnlockedInfo();
  const UnlockOption::Other other = option.UnlockOther(*data);
  if (slot) slot->ShowValue(other.icon, other.value, other.name);
  (other.kind == PayType::Gold ? stats_.gold : stats_.cash) += 1;
  return UnlockedInfo(true, false, false, false);
}

void UnlockManager::CountPart(const CustomPart* part) {
  if (dynamic_cast<const CustomPaintJob*>(part))
    ++stats_.paintJobs;
  else if (dynamic_cast<const CustomDecal*>(part))
    ++stats_.decals;
  else if (dynamic_cast<const CustomWheel*>(part))
    ++stats_.wheels;
}

bool UnlockManager::TryUnlockReferenceColor(const UnlockOption& option, const ReferenceColor*& color) {
  color = nullptr;
  Data::GameData* data = Data();
  if (!option.AllowColorUnlock() || !data) return false;
  // All groups go into one list, so the chance is even per entry, not per group: with 8 colours
  // left in one group and 2 in another, the first wins 8 times in 10.
  availableColorList.clear();
  for (const ReferenceColorGroup* group : colorGroups)
    if (group)
      for (const ReferenceColor* c : group->referenceColors)
        if (c && !data->HasUnlockedColor(*c)) availableColorList.push_back(c);
  if (availableColorList.empty()) return false;
  color = availableColorList[static_cast<size_t>(Random::Range(0, static_cast<int>(availableColorList.size())))];
  data->AddColor(*color);
  availableColorList.clear();
  return true;
}

// Draws a rarity by weight, then a vehicle, then a part. Vehicles without a locked part of that
// rarity are dropped one by one, and when none remain the next rarity is drawn. Both lists shrink
// on every try, so the search ends. Returns false, with part null and the name empty, when nothing
// fits.
bool UnlockManager::TryUnlockSkin(const UnlockOption& option, const CustomPart*& part, std::string& vehicleName) {
  part = nullptr;
  vehicleName.clear();
  if (!option.AllowCustomPartUnlock()) return false;
  availableRarities.Clear();
  // Only rarities that can be drawn at all: a weight of 0 (or worse) never wins.
  for (const Rarity* r : option.unlockableRarities)
    if (r && std::isfinite(r->Weight()) && r->Weight() > 0) availableRarities.Add(r);
  const Rarity* rarity = nullptr;
  int index = -1;
  // A draw that misses (the float rounding of the last item) ends the search like an empty table.
  while (availableRarities.Count() > 0 && availableRarities.TryGetRandomItem(rarity, index)) {
    availableRarities.RemoveAt(index);
    candidateVehicles.clear();
    for (size_t i = 0; i < allVehicles.size(); ++i) candidateVehicles.push_back(static_cast<int>(i));
    while (!candidateVehicles.empty()) {
      const int pick = Random::Range(0, static_cast<int>(candidateVehicles.size()));
      // Each vehicle is equally likely however many parts it has left. If one car lacks 1 part and
      // another 9, the single part comes up half the time and each of the nine once in 18.
      GarageVehicle* v = allVehicles[static_cast<size_t>(candidateVehicles[static_cast<size_t>(pick)])];
      candidateVehicles.erase(candidateVehicles.begin() + pick);
      if (!v || !v->Status() || !v->SkinDataBase()) continue;
      availableCustomParts.clear();
      CollectLocked<CustomPaintJob>(*v->SkinDataBase(), *v->Status(), rarity, availableCustomParts);
      CollectLocked<CustomDecal>(*v->SkinDataBase(), *v->Status(), rarity, availableCustomParts);
      CollectLocked<CustomWheel>(*v->SkinDataBase(), *v->Status(), rarity, availableCustomParts);
      if (availableCustomParts.empty()) continue;
      // The three kinds share one list: with 6 paint jobs, 3 decals and 1 wheel left, the wheel
      // has a chance of 1 in 10.
      part =
          availableCustomParts[static_cast<size_t>(Random::Range(0, static_cast<int>(availableCustomParts.size())))];
      v->Status()->UnlockCustomPart(part, false);
      vehicleName = v->Info() ? v->Info()->DisplayName() : std::string();
      availableCustomParts.clear();
      candidateVehicles.clear();
      availableRarities.Clear();
      return true;
    }
  }
  availableRarities.Clear();
  candidateVehicles.clear();
  return false;
}

// ---- the door ----

bool UnlockManager::PlayOpenGarageTimeline() { return PlayTimeline(openGarage); }

bool UnlockManager::PlayCloseGarageTimeline() { return PlayTimeline(closeGarage); }

// Returns false if a sequence is already running. A missing timeline or player is still accepted
// and completes on a later OnUpdate, so the completion event does not come from inside this call.
bool UnlockManager::PlayTimeline(const TimelineAssetPtr& timeline) {
  if (playingGarageTimeline) return false;
  // Marked at once rather than on the routine's first step, so a second request in the same frame
  // is refused too.
  playingGarageTimeline = true;
  loadedTimeline_ = timeline.get();
  // Hold keeps the player at the end, which the exact comparison of times in OnUpdate relies on.
  if (director && timeline) director->Play(timeline, TimelineWrapMode::Hold);
  return true;
}

void UnlockManager::OnUpdate() {
  if (!playingGarageTimeline) return;
  // Without a timeline (or its player) the sequence is over at once; otherwise when the held player
  // stands at the end.
  if (director && loadedTimeline_ && director->Asset() == loadedTimeline_ &&
      director->CurrentTime() != director->Duration())
    return;
  FinishTimeline();
}

void UnlockManager::FinishTimeline() {
  // Cleared before the events, so a listener may start the next door timeline straight from its
  // handler.
  playingGarageTimeline = false;
  const TimelineAsset* finished = loadedTimeline_;
  if (finished == openGarage.get()) {
    OnOpenGarageComplete.Raise(unlockedVehicle);
  } else if (finished == closeGarage.get()) {
    // Stopped before the event, or it would cut off a timeline that a listener starts.
    if (director) director->Stop();
    OnCloseGarageComplete.Raise(unlockedVehicle);
  }
}

// Runs an operation by its name, compared by content, and returns false for an unknown one. The
// number is ignored.
bool UnlockManager::Invoke(const char* operation, int) {
  if (std::strcmp(operation, SHOW_UNLOCKED_OUT_OF_GARAGE) == 0) {
    ShowUnlockedOutOfGarage();
    return true;
  }
  if (std::strcmp(operation, SELECT_UNLOCKED_VEHICLE) == 0) {
    SelectUnlockedVehicle();
    return true;
  }
  return false;
}

void UnlockManager::ShowUnlockedOutOfGarage() {
  if (!unlockedVehicle) return;
  // The car on the turntable makes way for the prize while the door hides both.
  if (GarageVehicle* shown = vehicleSelection ? vehicleSelection->Selected() : nullptr; shown && shown != unlockedVehicle)
    shown->Object().SetActive(false);
  unlockedVehicle->Object().SetActive(true);
  if (SceneObject* shadow = unlockedVehicle->BlobShadow()) shadow->SetActive(false);
  // The draw has already marked the car as unlocked, so this gives it its owned look.
  unlockedVehicle->UpdateSkin();
  if (vehiclesUnlockParent) {
    unlockedVehicle->Object().SetParent(vehiclesUnlockParent, false);
    // Set after the parent, so that zero means the new parent's origin.
    unlockedVehicle->Object().SetLocalPosition(Vector3(0));
  }
}

// Undoes the staging: the car returns to the common parent and gets its shadow back before it is
// selected.
void UnlockManager::SelectUnlockedVehicle() {
  if (!unlockedVehicle) return;
  if (vehiclesParent) {
    unlockedVehicle->Object().SetParent(vehiclesParent, false);
    unlockedVehicle->Object().SetLocalPosition(Vector3(0));
  }
  if (SceneObject* shadow = unlockedVehicle->BlobShadow()) shadow->SetActive(true);
  if (vehicleSelection) vehicleSelection->SelectVehicle(unlockedVehicle);
  // From here on a second call does nothing, and a door event raised later carries null.
  unlockedVehicle = nullptr;
}

}  // namespace Korvane
