// The operations of the saved game that meet authored content: vehicles, parts, colours and levels.
// Kept apart from the records so that the save file code stands on the records alone.
#include <string>

#include "engine/core/Log.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/garage/GarageVehicle.h"
#include "game/level/Level.h"
#include "game/savedata/GameData.h"
#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::Data {
namespace {

// Walks from the last entry to the first, removing the ids the predicate rejects; order is kept.
template <class Keep>
void RemoveIdsFromBack(SaveList<int32_t>& ids, Keep keep) {
  // Going backwards, a removal shifts only entries already checked. With 4, 7, 9 and both 7 and 9
  // rejected, index 2 goes, then index 1, and 4 stays at index 0.
  for (int i = ids.Count() - 1; i >= 0; --i)
    if (!keep(ids[i])) ids.RemoveAt(i);
}

}  // namespace

// The number of damage groups sizes the saved damage, so a status belongs to the damage model it
// was created with.
VehicleStatus::VehicleStatus(const Info::VehicleInfo& info, const DamageInfo& damageInfo)
    : id(info.Id()), visualDamage(static_cast<int>(damageInfo.DamageGroups().size())) {}

// Each kind of part has its own id list, so a decal and a wheel may share an id without unlocking
// each other. Null and any other kind of part count as locked.
bool VehicleStatus::HasUnlockedCustomPart(const CustomPart* customPart) const {
  if (!customPart) return false;
  if (dynamic_cast<const CustomPaintJob*>(customPart)) return unlockedPaintJobIds.Contains(customPart->Id());
  if (dynamic_cast<const CustomDecal*>(customPart)) return unlockedDecalIds.Contains(customPart->Id());
  if (dynamic_cast<const CustomWheel*>(customPart)) return unlockedWheelIds.Contains(customPart->Id());
  return false;
}

// Adds the id without looking whether it is already listed; a caller that may repeat a part should
// ask HasUnlockedCustomPart first. Selecting also puts the part on the vehicle's current skin.
void VehicleStatus::UnlockCustomPart(const CustomPart* customPart, bool select) {
  if (!customPart) return;
  if (auto* paintJob = dynamic_cast<const CustomPaintJob*>(customPart)) {
    unlockedPaintJobIds.Add(paintJob->Id());
    if (select) visualSkin.SetCurrentPaintJob(paintJob);
  } else if (auto* wheel = dynamic_cast<const CustomWheel*>(customPart)) {
    unlockedWheelIds.Add(wheel->Id());
    if (select) visualSkin.SetCurrentWheel(wheel);
  } else if (auto* decal = dynamic_cast<const CustomDecal*>(customPart)) {
    unlockedDecalIds.Add(decal->Id());
    // A selected decal goes into the first decal slot; the other slots are left as they are.
    if (select) visualSkin.SetCurrentDecal1(decal);
  }
}

// Drops unlocked ids that the skin database no longer has. It must be given this vehicle's own
// database, because the ids leave the saved lists themselves.
void VehicleStatus::ClearUnusedParts(const SkinDataBase& dataBase) {
  RemoveIdsFromBack(unlockedPaintJobIds, [&](int id) { return dataBase.HasCustomPart<CustomPaintJob>(id); });
  RemoveIdsFromBack(unlockedDecalIds, [&](int id) { return dataBase.HasCustomPart<CustomDecal>(id); });
  RemoveIdsFromBack(unlockedWheelIds, [&](int id) { return dataBase.HasCustomPart<CustomWheel>(id); });
}

void GameData::SetCurrentVehicleId(const Info::VehicleInfo& info) { currentVehicleId = info.Id(); }

void GameData::SetCurrentLevelId(const Level& level) { currentLevelId = level.Id(); }

// Matches garage vehicles to saved statuses by id: a known vehicle keeps its progress, a new one
// gets a status with the default parts and colours. Statuses whose vehicle is not in the span stay
// in the list, unlike colours and levels, which are pruned.
void GameData::AddNewPlayableVehicles(std::span<GarageVehicle* const> vehicles) {
  // The index is the vehicle's place in the garage, counting entries that are skipped; the free
  // unlock at the end depends on it.
  for (size_t i = 0; i < vehicles.size(); ++i) {
    GarageVehicle* vehicle = vehicles[i];
    if (!vehicle || !vehicle->Info()) {
      Log::Warning("A garage vehicle without a vehicle model was left out of the saved game.");
      continue;
    }
    // Two garage vehicles with the same id share one status, since the second finds what the first
    // has just added.
    VehicleStatus* status = GetVehicleStatus(vehicle->Info()->Id());
    const SkinDataBase* skins = vehicle->SkinDataBase();
    if (status) {
      if (skins) status->ClearUnusedParts(*skins);
    } else {
      // A vehicle without a damage model gets no body areas rather than no status.
      static const DamageInfo kNoAreas;
      const DamageInfo* damageInfo = vehicle->Damage() ? vehicle->Damage()->Info() : nullptr;
      auto created = std::make_unique<VehicleStatus>(*vehicle->Info(), damageInfo ? *damageInfo : kNoAreas);
      // Without a skin database the new status starts with no unlocked parts and an untouched
      // skin.
      if (skins) {
        created->UnlockCustomPart(skins->DefaultPaintJob(), true);
        created->UnlockCustomPart(skins->DefaultDecal(), true);
        created->UnlockCustomPart(skins->DefaultWheel(), true);
        Data::VisualSkin& skin = created->VisualSkin();
        skin.SetPaintJobColor1(skins->DefaultPaintJobColor1());
        skin.SetPaintJobColor2(skins->DefaultPaintJobColor2());
        skin.SetPaintJobColor3(skins->DefaultPaintJobColor3());
        skin.SetDecal1Color1(skins->DefaultDecalColor1());
        skin.SetDecal1Color2(skins->DefaultDecalColor2());
        skin.SetDecal1Color3(skins->DefaultDecalColor3());
        // The second and third decal slots get the same default colours as the first, although
        // only the first is given a decal.
        skin.SetDecal2Color1(skins->DefaultDecalColor1());
        skin.SetDecal2Color2(skins->DefaultDecalColor2());
        skin.SetDecal2Color3(skins->DefaultDecalColor3());
        skin.SetDecal3Color1(skins->DefaultDecalColor1());
        skin.SetDecal3Color2(skins->DefaultDecalColor2());
        skin.SetDecal3Color3(skins->DefaultDecalColor3());
        skin.SetWheelColor1(skins->DefaultWheelColor1());
        skin.SetWheelColor2(skins->DefaultWheelColor2());
        skin.SetWheelColor3(skins->DefaultWheelColor3());
        skin.SetLightColor1(skins->DefaultLightColor1());
        skin.SetLightColor2(skins->DefaultLightColor2());
        skin.SetGlassColor(skins->DefaultGlassColor());
      }
      // The pointer is taken before the move empties created. It stays good as the list grows,
      // because the list holds pointers and the status itself does not move.
      status = created.get();
      allPlayableVehicles.Add(std::move(created));
    }
    // The vehicle only borrows the status, which this saved game owns. After another saved game
    // replaces this one, the merge has to run again.
    vehicle->SetStatus(status);
    // The first vehicle of the garage is always owned.
    if (i == 0) status->unlocked = true;
  }
}

// First adds the default colours still missing, then removes ids that none of the groups holds.
// The span must therefore contain every group, or the colours of those left out are lost.
void GameData::AddNewReferenceColors(std::span<const ReferenceColorGroup* const> groups) {
  for (const ReferenceColorGroup* group : groups) {
    if (!group) continue;
    for (const ReferenceColor* color : group->referenceColors)
      if (color && color->IsDefault() && !HasUnlockedColor(*color)) AddColor(*color);
  }
  auto held = [&](int id) {
    for (const ReferenceColorGroup* group : groups)
      if (group && group->HasReferenceColorId(id)) return true;
    return false;
  };
  // Front to back, staying on the same index after a removal, so that neighbours are both seen.
  for (int i = 0; i < unlockedColorIds.Count();) {
    // Copied because the log line needs the id after its entry is gone. With 3, 8, 8, 5 and 8 no
    // longer held, index 1 is removed twice and 5 is checked there next.
    int id = unlockedColorIds[i];
    if (held(id)) {
      ++i;
      continue;
    }
    unlockedColorIds.RemoveAt(i);
    Log::Info("Removed Unused Color - " + std::to_string(id));
  }
}

// Gives each new level an empty record, then drops the records whose level is not in the span. An
// empty span thus clears all records.
void GameData::AddNewLevelData(std::span<const Level* const> levels) {
  for (const Level* level : levels)
    if (level && !HasLevel(*level)) levelData.Add(std::make_unique<Data::LevelData>(level->Id()));
  for (int i = levelData.Count() - 1; i >= 0; --i) {
    // A null record is treated as id 0, so it is removed too unless a level has that id.
    int id = levelData[i] ? levelData[i]->Id() : 0;
    bool authored = false;
    for (const Level* level : levels)
      if (level && level->Id() == id) authored = true;
    if (authored) continue;
    levelData.RemoveAt(i);
    Log::Info("Removed Unused Level Data - " + std::to_string(id));
  }
}

bool GameData::HasLevel(const Level& level) const {
  for (const auto& record : levelData)
    if (record && record->Id() == level.Id()) return true;
  return false;
}

void GameData::AddColor(const ReferenceColor& referenceColor) { unlockedColorIds.Add(referenceColor.Id()); }

// Compares ids, not objects, so the answer also holds for colours loaded anew.
bool GameData::HasUnlockedColor(const ReferenceColor& referenceColor) const {
  return unlockedColorIds.Contains(referenceColor.Id());
}

void GameData::GetUnlockedColors(std::vector<const ReferenceColor*>& colors, const ReferenceColorGroup& group) const {
  // Ids belonging to other groups are passed over below, and an id listed twice gives its colour
  // twice.
  colors.clear();
  for (int id : unlockedColorIds)
    if (const ReferenceColor* color = group.FindReferenceColor(id, false)) colors.push_back(color);
}

}  // namespace Korvane::Data
