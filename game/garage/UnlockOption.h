// One way to pay for the garage door: its price and currency, what it may yield (a vehicle, parts of
// some rarities, colours, amounts of cash or gold) and the amounts. Authored, read-only at run time.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/laneobjects/PayType.h"

namespace Korvane {

class Rarity;
namespace Data {
class GameData;
}

class UnlockOption {
 public:
  // What an amount prize gave: the amount (already added), its icon and its name ("Cash" or "Gold").
  struct Other {
    int value = 0;
    SpritePtr icon;
    std::string name;
    PayType kind = PayType::Cash;
  };

  PayType payType = PayType::Cash;
  int unlockCost = 1000;
  bool canUnlockVehicles = false;
  bool canUnlockCustomParts = false;
  bool canUnlockColors = false;
  bool canUnlockCash = false;
  bool canUnlockGold = false;
  SpritePtr cashSprite, goldSprite;
  std::vector<int> unlockableCashValues;
  std::vector<int> unlockableGoldValues;
  std::vector<const Rarity*> unlockableRarities;

  int UnlockCost() const { return unlockCost; }
  bool AllowVehicleUnlock() const { return canUnlockVehicles; }
  bool AllowCustomPartUnlock() const { return canUnlockCustomParts; }
  bool AllowColorUnlock() const { return canUnlockColors; }

  int UnlockableRarityCount() const { return static_cast<int>(unlockableRarities.size()); }
  const Rarity* GetRarity(int index) const;
  // The very record is among the rarities this option yields.
  bool ContainsRarity(const Rarity* rarity) const;

  // Whether the price can be paid, without paying.
  bool CanPay(const Data::GameData& data) const;
  // Pays the price in its currency: false, and nothing paid, when the player has too little.
  bool TryUnlockByCostRequirement(Data::GameData& data) const;
  // Grants cash or gold by an even coin (falling back to what the option allows) and says what.
  // An empty amount list grants nothing; the content check refuses such an option at start-up.
  Other UnlockOther(Data::GameData& data) const;
  // Which list UnlockOther could take its amount from: the content check uses it.
  bool MayYieldCashAmount() const { return canUnlockCash || !canUnlockGold; }
  bool MayYieldGoldAmount() const { return canUnlockGold; }
};

}  // namespace Korvane
