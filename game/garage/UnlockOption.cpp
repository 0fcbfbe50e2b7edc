/*
 * Answers what an unlock option may yield and moves its money. A payment checks the balance and
 * then subtracts the price, while an amount prize picks a currency, draws one listed value and
 * adds it. Both change the given game data in memory and leave saving to the caller.
 */
#include "game/garage/UnlockOption.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/savedata/GameData.h"

namespace Korvane {

const Rarity* UnlockOption::GetRarity(int index) const {
  if (index < 0 || index >= UnlockableRarityCount()) return nullptr;
  return unlockableRarities[static_cast<size_t>(index)];
}

bool UnlockOption::ContainsRarity(const Rarity* rarity) const {
  return rarity && std::find(unlockableRarities.begin(), unlockableRarities.end(), rarity) != unlockableRarities.end();
}

// A balance equal to the price is enough: 1000 pays for 1000 and leaves 0.
bool UnlockOption::CanPay(const Data::GameData& data) const {
  return (payType == PayType::Gold ? data.Gold() : data.Money()) >= unlockCost;
}

bool UnlockOption::TryUnlockByCostRequirement(Data::GameData& data) const {
  if (!CanPay(data)) return false;
  if (payType == PayType::Gold)
    data.SetGold(data.Gold() - unlockCost);
  else
    data.SetMoney(data.Money() - unlockCost);
  return true;
}

UnlockOption::Other UnlockOption::UnlockOther(Data::GameData& data) const {
  const bool coin = Random::Range(0, 2) == 1;
  // With both currencies allowed the coin decides; with only gold allowed both branches give gold;
  // with neither allowed both give cash.
  bool gold;
  if (coin)
    gold = canUnlockGold;
  else
    gold = !canUnlockCash && canUnlockGold;
  Other other;
  other.kind = gold ? PayType::Gold : PayType::Cash;
  const std::vector<int>& values = gold ? unlockableGoldValues : unlockableCashValues;
  // The upper bound is exclusive, so three values draw index 0, 1 or 2.
  if (!values.empty()) other.value = values[static_cast<size_t>(Random::Range(0, static_cast<int>(values.size())))];
  if (gold) {
    data.SetGold(data.Gold() + other.value);
    other.icon = goldSprite;
    other.name = "Gold";
  } else {
    data.SetMoney(data.Money() + other.value);
    other.icon = cashSprite;
    other.name = "Cash";
  }
  return other;
}

}  // namespace Korvane
