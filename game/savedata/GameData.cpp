/*
 * Keeps the money and gold rules in one place: repair payments check the balance, then go through
 * the setters, so subscribers hear of them too. The lookups walk the saved lists and skip null
 * entries.
 */
#include "game/savedata/GameData.h"

#include <algorithm>

namespace Korvane::Data {

GameData::GameData() = default;

void GameData::SetMoney(int value) {
  money = std::clamp(value, 0, MAX_CASH);
  OnMoneyChangedEvent.Raise(money);
}

void GameData::SetGold(int value) {
  gold = std::clamp(value, 0, MAX_GOLD);
  OnGoldChangedEvent.Raise(gold);
}

bool GameData::PayRepairByCash(const Data::VisualDamage& status) {
  int cost = status.GetCashDamageCost();
  // Holding exactly the price is enough and leaves 0; a price of 0 counts as nothing to pay.
  if (cost <= 0 || money < cost) return false;
  SetMoney(money - cost);
  return true;
}

bool GameData::PayRepairByGold(const Data::VisualDamage& status) {
  int cost = status.GetGoldDamageCost();
  if (cost <= 0 || gold < cost) return false;
  SetGold(gold - cost);
  return true;
}

VehicleStatus* GameData::GetVehicleStatus(int id) {
  for (auto& status : allPlayableVehicles)
    if (status && status->Id() == id) return status.get();
  return nullptr;
}

const VehicleStatus* GameData::GetVehicleStatus(int id) const {
  // The cast is sound because the other overload only searches and changes nothing.
  return const_cast<GameData*>(this)->GetVehicleStatus(id);
}

Data::LevelData* GameData::GetCurrentLevelData() {
  for (auto& record : levelData)
    if (record && record->Id() == currentLevelId) return record.get();
  return nullptr;
}

}  // namespace Korvane::Data
