// Authored records of the pickups: how a pickup spins, what a valuable is worth and in which
// currency, and what an ability pickup gives (its use, icon and mount point on the player's car).
// Shared by identity: the ability framework matches an ability to its pickup by its info record.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "game/laneobjects/PayType.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

class PickupInfo {
 public:
  virtual ~PickupInfo() = default;

  std::string name;              // for messages
  bool allowSpin = true;
  Vector3 spinAxis{1, 1, 1};     // per-axis weights of the spin, about the world axes
  float spinSpeed = 90;          // degrees per second, times each weight

  bool AllowSpin() const { return allowSpin; }
  const Vector3& SpinAxis() const { return spinAxis; }
  float SpinSpeed() const { return spinSpeed; }
};

// An ability lasts a time or a number of uses.
enum class UseType : int { Time = 0, Count = 1 };

class AbilityPickupInfo : public PickupInfo {
 public:
  Korvane::UseType useType = Korvane::UseType::Time;
  float time = 5;              // seconds of use for UseType::Time
  int count = 3;               // uses for UseType::Count
  SpritePtr abilityIcon;       // shown on the ability display
  PickupSpawnPoint spawnPoint = PickupSpawnPoint::Top;  // where the ability is mounted on the car
  Vector3 startRotation{0};    // local rotation of the mounted ability, Euler degrees

  Korvane::UseType UseType() const { return useType; }
  float Time() const { return time; }
  int Count() const { return count; }
  const SpritePtr& AbilityIcon() const { return abilityIcon; }
  PickupSpawnPoint SpawnPoint() const { return spawnPoint; }
  const Vector3& StartRotation() const { return startRotation; }
};

class ValuablePickupInfo : public PickupInfo {
 public:
  int value = 0;                                    // added to the run's cash or gold
  Korvane::PayType payType = Korvane::PayType::Cash;

  int Value() const { return value; }
  Korvane::PayType PayType() const { return payType; }
};

}  // namespace Korvane
