// A level: authored record of speeds, chances, spawn tables and timed phases. Shared by identity;
// at run time Initialize only adds derived data (spawn permissions and weighted collections).
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/core/IUniqueID.h"
#include "game/core/WeightedCollection.h"
#include "game/level/Phase.h"
#include "game/level/SpawnInfo.h"

namespace Korvane {

class Level : public IUniqueID {
 public:
  std::string name;  // the record's content name, for messages
  int id = 0;        // matched with the saved per-level record and the saved current level id
  float playerStartSpeed = 35;
  float playerMaxSpeed = 60;
  float playerSpeedIncrement = 5;
  float positiveTrafficSpeed = 15;
  float negativeTrafficSpeed = 15;
  float trafficJunctionSpeed = 15;
  std::vector<float> trainSpeeds{25};
  float decalSpawnChance = 0;
  float laneBlockSpawnChance = 0;
  float valuableSpawnChance = 0;
  float abilitySpawnChance = 0;
  float trafficMainSpawnChance = 0;
  float trafficJunctionSpawnChance = 0;
  float chaseSpawnChance = 0;
  float trainSpawnChance = 0;
  std::vector<DecalSpawnInfo*> laneDecals;
  std::vector<LaneBlockSpawnInfo*> laneBlocks;
  std::vector<AbilityPickupSpawnInfo*> abilities;
  std::vector<ValuablePickupSpawnInfo*> valuables;
  std::vector<TrafficSpawnInfo*> traffic;
  std::vector<ChaseSpawnInfo*> chaseInfo;
  std::vector<TrainSpawnInfo*> trains;
  std::vector<Phase*> phases;  // in play order

  int Id() const override { return id; }

  // Builds the spawn permissions and weighted collections. Permissions only ever turn on.
  void Initialize();

  // Null for an index outside the list.
  Phase* GetPhase(int index) const {
    return index >= 0 && index < PhaseCount() ? phases[static_cast<size_t>(index)] : nullptr;
  }
  int PhaseCount() const { return static_cast<int>(phases.size()); }

  bool AnyPhaseCanSpawnMainModules() const;
  bool AnyPhaseCanSpawnJunctionModules() const;
  bool AnyPhaseCanSpawnRailwayModules() const;

  // Set members in first-seen order, each once; unset templates and records without one are left out.
  std::vector<const Korvane::Template*> ExtractAllMainModuleTemplates();
  std::vector<const Korvane::Template*> ExtractAllMainStartCapModuleTemplates();
  std::vector<const Korvane::Template*> ExtractAllEndCapModuleTemplates();
  std::vector<const Korvane::Template*> ExtractAllJunctionTemplates();
  std::vector<const Korvane::Template*> ExtractAllRailwayTemplates();
  std::vector<const Korvane::Template*> ExtractAllPlayerAbilityTemplates();
  std::vector<TrafficSpawnInfo*> ExtractAllTrafficInfo();
  std::vector<TrainSpawnInfo*> ExtractAllTrainInfo();
  std::vector<ChaseSpawnInfo*> ExtractAllChaseInfo();
  std::vector<DecalSpawnInfo*> ExtractAllDecalInfo();
  std::vector<LaneBlockSpawnInfo*> ExtractAllLaneBlockInfo();
  std::vector<ValuablePickupSpawnInfo*> ExtractAllValuablePickupInfo();
  std::vector<AbilityPickupSpawnInfo*> ExtractAllAbilityPickupInfo();

  // A uniformly chosen speed when there are several, else the first (0 when the list is empty).
  float GetRandomTrainSpeed() const;

  float PlayerStartSpeed() const { return playerStartSpeed; }
  float PlayerMaxSpeed() const { return playerMaxSpeed; }
  float PlayerSpeedIncrement() const { return playerSpeedIncrement; }
  float PositiveTrafficSpeed() const { return positiveTrafficSpeed; }
  float NegativeTrafficSpeed() const { return negativeTrafficSpeed; }
  float TrafficJunctionSpeed() const { return trafficJunctionSpeed; }
  float DecalSpawnChance() const { return decalSpawnChance; }
  float LaneBlockSpawnChance() const { return laneBlockSpawnChance; }
  float ValuableSpawnChance() const { return valuableSpawnChance; }
  float AbilitySpawnChance() const { return abilitySpawnChance; }
  float TrafficMainSpawnChance() const { return trafficMainSpawnChance; }
  float TrafficJunctionSpawnChance() const { return trafficJunctionSpawnChance; }
  float ChaseSpawnChance() const { return chaseSpawnChance; }
  float TrainSpawnChance() const { return trainSpawnChance; }
  const std::vector<Phase*>& Phases() const { return phases; }

  bool CanSpawnMainVehicles() const { return canSpawnMainVehicles; }
  bool CanSpawnJunctionVehicles() const { return canSpawnJunctionVehicles; }
  bool CanSpawnChaseVehicles() const { return canSpawnChaseVehicles; }
  bool CanSpawnRailwayVehicles() const { return canSpawnRailwayVehicles; }
  bool CanSpawnLaneBlocks() const { return canSpawnLaneBlocks; }
  bool CanSpawnLaneDecals() const { return canSpawnLaneDecals; }
  bool CanSpawnAbilities() const { return canSpawnAbilities; }
  bool CanSpawnValuables() const { return canSpawnValuables; }

  // Null until Initialize builds them.
  WeightedCollection<TrafficSpawnInfo>* TrafficSpawnCollection() const { return trafficSpawnCollection_.get(); }
  WeightedCollection<ChaseSpawnInfo>* ChaseSpawnCollection() const { return chaseSpawnCollection_.get(); }
  WeightedCollection<TrainSpawnInfo>* TrainSpawnCollection() const { return trainSpawnCollection_.get(); }
  WeightedCollection<DecalSpawnInfo>* DecalSpawnCollection() const { return decalSpawnCollection_.get(); }
  WeightedCollection<LaneBlockSpawnInfo>* LaneBlockSpawnCollection() const { return laneBlockSpawnCollection_.get(); }
  WeightedCollection<ValuablePickupSpawnInfo>* ValuablePickupSpawnCollection() const {
    return valuablePickupSpawnCollection_.get();
  }
  WeightedCollection<AbilityPickupSpawnInfo>* AbilityPickupSpawnCollection() const {
    return abilityPickupSpawnCollection_.get();
  }

 private:
  template <class Info>
  std::vector<Info*> ExtractInfo(const std::vector<Info*>& list);
  void AddTemplate(const Korvane::Template* tpl, std::vector<const Korvane::Template*>& out);

  std::unordered_set<const Korvane::Template*> templateHashset;  // scratch of the extract operations
  std::unordered_set<const SpawnInfo*> spawninfoHashset;         // scratch of the extract operations
  bool canSpawnMainVehicles = false;
  bool canSpawnJunctionVehicles = false;
  bool canSpawnChaseVehicles = false;
  bool canSpawnRailwayVehicles = false;
  bool canSpawnLaneBlocks = false;
  bool canSpawnLaneDecals = false;
  bool canSpawnAbilities = false;
  bool canSpawnValuables = false;
  std::unique_ptr<WeightedCollection<TrafficSpawnInfo>> trafficSpawnCollection_;
  std::unique_ptr<WeightedCollection<ChaseSpawnInfo>> chaseSpawnCollection_;
  std::unique_ptr<WeightedCollection<TrainSpawnInfo>> trainSpawnCollection_;
  std::unique_ptr<WeightedCollection<DecalSpawnInfo>> decalSpawnCollection_;
  std::unique_ptr<WeightedCollection<LaneBlockSpawnInfo>> laneBlockSpawnCollection_;
  std::unique_ptr<WeightedCollection<ValuablePickupSpawnInfo>> valuablePickupSpawnCollection_;
  std::unique_ptr<WeightedCollection<AbilityPickupSpawnInfo>> abilityPickupSpawnCollection_;
};

// A named list of levels; no game path reads the grouping.
class LevelGroup {
 public:
  std::string name;
  std::vector<Level*> levels;
  int Count() const { return static_cast<int>(levels.size()); }
};

}  // namespace Korvane
