// Raw access to the saved records' fields for the code that rebuilds them from outside data (the file
// reader and the JSON packer). Nothing here clamps or raises events: values are taken as stored.
#pragma once
#include <memory>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

class SaveBuilder {
 public:
  static int32_t& Money(GameData& d) { return d.money; }
  static int32_t& Gold(GameData& d) { return d.gold; }
  static int32_t& CurrentVehicleId(GameData& d) { return d.currentVehicleId; }
  static int32_t& CurrentLevelId(GameData& d) { return d.currentLevelId; }
  static SaveList<std::unique_ptr<VehicleStatus>>& Vehicles(GameData& d) { return d.allPlayableVehicles; }
  static SaveList<int32_t>& ColorIds(GameData& d) { return d.unlockedColorIds; }
  static SaveList<std::unique_ptr<LevelData>>& Levels(GameData& d) { return d.levelData; }

  static std::unique_ptr<VehicleStatus> NewVehicleStatus() {
    return std::unique_ptr<VehicleStatus>(new VehicleStatus());
  }
  static int32_t& Id(VehicleStatus& s) { return s.id; }
  static SaveList<int32_t>& PaintJobIds(VehicleStatus& s) { return s.unlockedPaintJobIds; }
  static SaveList<int32_t>& DecalIds(VehicleStatus& s) { return s.unlockedDecalIds; }
  static SaveList<int32_t>& WheelIds(VehicleStatus& s) { return s.unlockedWheelIds; }

  // The four wheel flags in file order: front left, front right, back left, back right.
  static bool& FrontLeft(VisualDamage& v) { return v.frontLeftWheelDamaged; }
  static bool& FrontRight(VisualDamage& v) { return v.frontRightWheelDamaged; }
  static bool& BackLeft(VisualDamage& v) { return v.backLeftWheelDamaged; }
  static bool& BackRight(VisualDamage& v) { return v.backRightWheelDamaged; }
  static std::vector<float>& Body(VisualDamage& v) { return v.body; }

  static int32_t& SkinId(VisualSkin& skin, int index) { return skin.*VisualSkin::SavedIdMembers()[index]; }
  static int32_t SkinId(const VisualSkin& skin, int index) { return skin.*VisualSkin::SavedIdMembers()[index]; }

  static float& FarthestDistance(LevelData& l) { return l.farthestDistance; }
  static int32_t& HighestScore(LevelData& l) { return l.highestScore; }

  static std::unique_ptr<LevelData> NewLevelData(int32_t id, float farthestDistance, int32_t highestScore) {
    auto record = std::make_unique<LevelData>(id);
    record->farthestDistance = farthestDistance;
    record->highestScore = highestScore;
    return record;
  }
};

}  // namespace Korvane::Data
