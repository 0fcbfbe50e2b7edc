// A timed part of a level: which road modules are built and how often, how the world bends,
// and which way each lane's traffic flows. An authored record shared by identity; at run time only
// its weighted collections are rebuilt and its bend cursor moves.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/WeightedCollection.h"
#include "game/level/SpawnInfo.h"
#include "game/level/WorldBend.h"

namespace Korvane {

class Phase {
 public:
  std::string name;  // the record's content name, for messages
  Korvane::BendMode bendMode = Korvane::BendMode::Fixed;
  WorldBend worldBend{0, 15};                            // the bend of a Fixed phase
  std::vector<WorldBend> worldBendSequence{WorldBend(0, 5)};  // the bends of a Sequential phase, in a cycle
  float phaseDuration = 30;                              // seconds
  Flow flowMainLane1 = Flow::Random, flowMainLane2 = Flow::Random, flowMainLane3 = Flow::Random,
       flowMainLane4 = Flow::Random, flowMainLane5 = Flow::Random;
  Flow flowJunctionLane1 = Flow::Random, flowJunctionLane2 = Flow::Random, flowJunctionLane3 = Flow::Random,
       flowJunctionLane4 = Flow::Random, flowJunctionLane5 = Flow::Random;
  Flow flowRailwayLane1 = Flow::Random, flowRailwayLane2 = Flow::Random, flowRailwayLane3 = Flow::Random,
       flowRailwayLane4 = Flow::Random, flowRailwayLane5 = Flow::Random;
  int minCrossingSpacing = 1;      // main modules that must follow a crossing before the next one may be rolled
  float junctionSpawnChance = 0;   // per module slot
  float railwaySpawnChance = 0;    // per module slot
  std::vector<MainSpawnInfo*> mainModules;
  std::vector<JunctionSpawnInfo*> junctionModules;
  std::vector<RailwaySpawnInfo*> railwayModules;
  int currentSequenceTurnIndex = 0;  // run-time cursor into worldBendSequence

  Korvane::BendMode BendMode() const { return bendMode; }
  float PhaseDuration() const { return phaseDuration; }
  int MinCrossingSpacing() const { return minCrossingSpacing; }
  float JunctionSpawnChance() const { return junctionSpawnChance; }
  float RailwaySpawnChance() const { return railwaySpawnChance; }
  const std::vector<MainSpawnInfo*>& MainModules() const { return mainModules; }
  const std::vector<JunctionSpawnInfo*>& JunctionModules() const { return junctionModules; }
  const std::vector<RailwaySpawnInfo*>& RailwayModules() const { return railwayModules; }
  // Null until built from a non-empty list.
  WeightedCollection<MainSpawnInfo>* MainModuleSpawnCollection() const { return mainModuleSpawnCollection_.get(); }
  WeightedCollection<JunctionSpawnInfo>* JunctionSpawnCollection() const { return junctionSpawnCollection_.get(); }
  WeightedCollection<RailwaySpawnInfo>* RailwaySpawnCollection() const { return railwaySpawnCollection_.get(); }

  // Builds anew the collection of every non-empty module list; an empty list leaves its collection as it was.
  void CreateWeightedCollections();

  WorldBend GetCurrentWorldTurn() const;
  // Sequential: advances the cursor (cyclic) and returns the bend it lands on. Fixed: worldBend.
  WorldBend GetNextWorldTurn();
  void ResetWorldBendSequence() { currentSequenceTurnIndex = 0; }

  // The flow field of lane 1..5; Random for any other number.
  Flow GetMainFlow(int lane) const;
  Flow GetJunctionFlow(int lane) const;
  Flow GetRailwayFlow(int lane) const;

 private:
  std::unique_ptr<WeightedCollection<MainSpawnInfo>> mainModuleSpawnCollection_;
  std::unique_ptr<WeightedCollection<JunctionSpawnInfo>> junctionSpawnCollection_;
  std::unique_ptr<WeightedCollection<RailwaySpawnInfo>> railwaySpawnCollection_;
};

}  // namespace Korvane
