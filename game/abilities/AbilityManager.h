// The level's abilities: one instance of each ability kind the level can hand out, made at the
// level's start and parked; a collected ability pickup mounts the matching one on the player's car
// and shows it on the ability display; a tap fires the one that is ready. At most one ability is
// the current one: picking up another stops and hides it, picking up the same one tops it up.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

class Ability;
class AbilityPickup;
class AbilityUI;
class Level;
class PlayerVehicle;
class SceneObject;

class AbilityManager : public Component {
 public:
  AbilityUI* abilityUI = nullptr;  // authored

  Ability* Target() const { return target; }
  const std::vector<Ability*>& Abilities() const { return abilities; }

  // Once per level start: one instance of each of the level's ability templates, parked.
  virtual void Initialize(Level* level);
  // The player's car collected the pickup (the run loop does not call this after a crash).
  void SetAbility(const AbilityPickup* pickup, PlayerVehicle* spawnParentTarget);
  // A tap on the road: starts the ready ability's run if needed, then passes the tap on. False when
  // no ability is ready.
  virtual bool TryActivateReadyAbility();
  // New lane objects or dropped valuables: the running ability looks at its targets again.
  virtual void TryUpdateAbilityTargets();
  // The player's car crashed: the current ability is stopped, hidden and forgotten.
  virtual void StopAbility();
  static SceneObject* GetTransformFromSpawnPoint(PlayerVehicle* vehicle, PickupSpawnPoint point);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Ability_OnAbilityFinished(Ability* ability);

  Ability* target = nullptr;
  std::vector<Ability*> abilities;
  bool subscribed = false;
};

}  // namespace Korvane
