// The saved game: everything that outlives a run. Exactly one exists at a time, owned by the global
// game info; every subsystem reads and changes the saved state through it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "game/savedata/LevelData.h"
#include "game/savedata/SaveList.h"
#include "game/savedata/SoundSettings.h"
#include "game/savedata/TaskData.h"
#include "game/savedata/VehicleStatus.h"

namespace Korvane {
class GarageVehicle;
class Level;
class ReferenceColor;
class ReferenceColorGroup;
}  // namespace Korvane

namespace Korvane::Data {

// Raised with the new value.
using OnIntValueChanged = Event<int>;

class GameData {
 public:
  static constexpr int MAX_CASH = 9999999;
  static constexpr int MAX_GOLD = 999;
  static constexpr int kTaskSlotCount = 3;

  // A fresh game: 10000 cash, no gold, full volumes, three zeroed task slots, empty lists.
  GameData();
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // Never saved; empty after a load until subscribers register again.
  OnIntValueChanged OnMoneyChangedEvent;
  OnIntValueChanged OnGoldChangedEvent;

  // Writing clamps to 0..MAX, stores and raises the change event, also when the value is unchanged.
  int Money() const { return money; }
  void SetMoney(int value);
  int Gold() const { return gold; }
  void SetGold(int value);

  int CurrentVehicleId() const { return currentVehicleId; }
  int CurrentLevelId() const { return currentLevelId; }
  void SetCurrentVehicleId(const Info::VehicleInfo& info);
  void SetCurrentLevelId(const Level& level);

  // The objects themselves: callers change them in place.
  Data::SoundSettings& SoundSettings() { return soundSettings; }
  const Data::SoundSettings& SoundSettings() const { return soundSettings; }
  std::array<Data::TaskData, kTaskSlotCount>& TaskData() { return taskData; }
  const std::array<Data::TaskData, kTaskSlotCount>& TaskData() const { return taskData; }

  // Pay the repair price of a vehicle's damage; false (and nothing changes) when the price is 0 or
  // more than the player holds.
  bool PayRepairByCash(const Data::VisualDamage& status);
  bool PayRepairByGold(const Data::VisualDamage& status);

  // Merges of the saved state with the authored content (see each definition).
  void AddNewPlayableVehicles(std::span<GarageVehicle* const> vehicles);
  void AddNewReferenceColors(std::span<const ReferenceColorGroup* const> groups);
  void AddNewLevelData(std::span<const Level* const> levels);

  // The first status with that id, or null.
  VehicleStatus* GetVehicleStatus(int id);
  const VehicleStatus* GetVehicleStatus(int id) const;
  // The first record of the current level, or null.
  Data::LevelData* GetCurrentLevelData();
  bool HasLevel(const Level& level) const;

  void AddColor(const ReferenceColor& referenceColor);  // no duplicate check
  bool HasUnlockedColor(const ReferenceColor& referenceColor) const;
  // Clears colors, then lists the group's unlocked colours in the order they were unlocked.
  void GetUnlockedColors(std::vector<const ReferenceColor*>& colors, const ReferenceColorGroup& group) const;

  // The saved lists, for the save file and the tools.
  const SaveList<std::unique_ptr<VehicleStatus>>& AllPlayableVehicles() const { return allPlayableVehicles; }
  const SaveList<int32_t>& UnlockedColorIds() const { return unlockedColorIds; }
  const SaveList<std::unique_ptr<Data::LevelData>>& AllLevelData() const { return levelData; }

 private:
  friend class SaveBuilder;

  int32_t money = 10000;
  int32_t gold = 0;
  int32_t currentVehicleId = 0;
  int32_t currentLevelId = 0;
  Data::SoundSettings soundSettings;
  SaveList<std::unique_ptr<VehicleStatus>> allPlayableVehicles;
  SaveList<int32_t> unlockedColorIds;
  SaveList<std::unique_ptr<Data::LevelData>> levelData;
  std::array<Data::TaskData, kTaskSlotCount> taskData{};
};

}  // namespace Korvane::Data
