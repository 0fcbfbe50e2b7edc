// The damage of one vehicle: an amount 0..100 per body area and a flag per wheel that lost its tyre.
// Saved with the player's vehicles, so damage stays until repaired; it sets the repair price.
#pragma once
#include <vector>

#include "game/core/WheelIndex.h"

namespace Korvane::Data {

class VisualDamage {
 public:
  VisualDamage() = default;
  explicit VisualDamage(int bodyCount);

  // False when the area stands at exactly 100; otherwise adds, clamps to 0..100 and returns true.
  bool TryDamageBody(int bodyIndex, float damageAmount);
  float GetBodyDamage(int bodyIndex) const;
  void SetDamage(int index, float amount);  // not clamped
  int BodyCount() const { return static_cast<int>(body.size()); }
  void ClearBodyDamage();

  bool GetWheelDamaged(WheelIndex wheel) const;
  void SetWheelDamaged(WheelIndex wheel, bool damaged);
  bool AllWheelsDamaged() const;
  void ClearWheelDamage();

  bool IsDamaged() const;
  int GetCashDamageCost() const;
  int GetGoldDamageCost() const;

  const std::vector<float>& Body() const { return body; }

 private:
  friend class SaveBuilder;
  bool frontLeftWheelDamaged = false;
  bool frontRightWheelDamaged = false;
  bool backLeftWheelDamaged = false;
  bool backRightWheelDamaged = false;
  std::vector<float> body;
};

}  // namespace Korvane::Data
