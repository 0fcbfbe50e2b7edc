// The saved state of one vehicle the garage knows: owned or not, its damage, its skin and the parts
// the player owns for it.
#pragma once
#include <cstdint>

#include "game/savedata/SaveList.h"
#include "game/savedata/VisualDamage.h"
#include "game/savedata/VisualSkin.h"

namespace Korvane {
class CustomPart;
class DamageInfo;
class SkinDataBase;
namespace Info {
class VehicleInfo;
}
}  // namespace Korvane

namespace Korvane::Data {

class VehicleStatus {
 public:
  // A status for a vehicle new to the saved game: one undamaged body area per damage group, a
  // zeroed skin, no parts, not owned.
  VehicleStatus(const Info::VehicleInfo& info, const DamageInfo& damageInfo);

  bool unlocked = false;

  int Id() const { return id; }
  Data::VisualDamage& VisualDamage() { return visualDamage; }
  const Data::VisualDamage& VisualDamage() const { return visualDamage; }
  Data::VisualSkin& VisualSkin() { return visualSkin; }
  const Data::VisualSkin& VisualSkin() const { return visualSkin; }

  // For a paint job, decal or wheel: whether its id is among the owned ones of that kind. False for
  // null and for any other kind of part.
  bool HasUnlockedCustomPart(const CustomPart* customPart) const;
  // Appends the part's id to the owned ones of its kind (no duplicate check) and, with select, puts
  // it on the skin (a decal goes to slot 1). Null does nothing.
  void UnlockCustomPart(const CustomPart* customPart, bool select);
  // Drops owned ids that the skin database no longer has a part of that kind for; order is kept.
  void ClearUnusedParts(const SkinDataBase& dataBase);

  const SaveList<int32_t>& UnlockedPaintJobIds() const { return unlockedPaintJobIds; }
  const SaveList<int32_t>& UnlockedDecalIds() const { return unlockedDecalIds; }
  const SaveList<int32_t>& UnlockedWheelIds() const { return unlockedWheelIds; }

 private:
  friend class SaveBuilder;
  VehicleStatus() = default;

  int32_t id = 0;
  Data::VisualDamage visualDamage;
  Data::VisualSkin visualSkin;
  SaveList<int32_t> unlockedPaintJobIds;
  SaveList<int32_t> unlockedDecalIds;
  SaveList<int32_t> unlockedWheelIds;
};

}  // namespace Korvane::Data
