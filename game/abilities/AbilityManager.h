// Shows and fires the ability the player holds. Stand-in: the run loop's calls do nothing yet.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class Level;
class AbilityPickup;
class PlayerVehicle;

class AbilityManager : public Component {
 public:
  virtual void Initialize(Level* /*level*/) {}
  // Gives the player the ability of a picked-up pickup.
  virtual void SetAbility(AbilityPickup* /*abilityPickup*/, PlayerVehicle* /*playerVehicle*/) {}
  virtual void TryUpdateAbilityTargets() {}
  virtual void StopAbility() {}
  // A tap on the road: fires the ability that is ready, if any.
  virtual bool TryActivateReadyAbility() { return false; }
};

}  // namespace Korvane
