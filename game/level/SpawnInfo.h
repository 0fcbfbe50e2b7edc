// Spawn records: authored kinds of things that can appear on the road (road modules, lane objects,
// pickups, vehicles), with their weight in the draws, their pool size and their placement rules.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "game/core/IWeighted.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

class VehicleColorPreset;

class SpawnInfo : public IWeighted {
 public:
  std::string name;                               // the record's content name, for messages
  float spawnWeight = 1;                          // weight in weighted draws
  bool overridePoolSize = false;                  // use poolSize instead of the pool's fallback
  int poolSize = 4;                               // copies in the pool when overriding
  const Korvane::Template* templateObject = nullptr;  // the object copied into the pools

  float Weight() const override { return spawnWeight; }
  bool OverridePoolSize() const { return overridePoolSize; }
  int PoolSize() const { return poolSize; }
  const Korvane::Template* Template() const { return templateObject; }
};

// Road module records.
class ModuleSpawnInfo : public SpawnInfo {};

class MainSpawnInfo : public ModuleSpawnInfo {
 public:
  const Korvane::Template* startModuleCap = nullptr;  // placed before the first module of a stretch
  const Korvane::Template* endModuleCap = nullptr;    // placed after its last one
  const Korvane::Template* StartModuleCap() const { return startModuleCap; }
  const Korvane::Template* EndModuleCap() const { return endModuleCap; }
};

class JunctionSpawnInfo : public ModuleSpawnInfo {
 public:
  float blockChance = 0;  // chance the junction is blocked with lane blocks on both sides
  float BlockChance() const { return blockChance; }
};

class RailwaySpawnInfo : public ModuleSpawnInfo {};

// Lane objects: blocks, decals and pickups placed on the main lanes of a module.
class LaneObjectSpawnInfo : public SpawnInfo {
 public:
  static constexpr int LANE_COUNT = 5;

  Korvane::SpawnOption spawnOption = Korvane::SpawnOption::Random;
  bool canSpawnInLane1 = true;
  bool canSpawnInLane2 = false;
  bool canSpawnInLane3 = false;
  bool canSpawnInLane4 = false;
  bool canSpawnInLane5 = false;
  int maxRandomSpawn = 1;  // most copies on one module with SpawnOption::Random
  bool useSpawnRotation = false;
  bool randomizeRotationX = false;
  bool randomizeRotationY = false;
  bool randomizeRotationZ = false;
  float minRotationRangeX = 0, maxRotationRangeX = 0;
  float minRotationRangeY = -180, maxRotationRangeY = 180;
  float minRotationRangeZ = 0, maxRotationRangeZ = 0;
  Vector3 startRotation{0, 0, 0};  // degrees

  Korvane::SpawnOption SpawnOption() const { return spawnOption; }
  int MaxRandomSpawn() const { return maxRandomSpawn; }

  virtual float GetLowSpawnOffset() const = 0;      // height above the module of a ground placement
  virtual bool AllowSpawnLevelFallback() const = 0;  // may take the other height when its own is taken
  virtual Korvane::SpawnLevel GetSpawnLevel() const = 0;

  bool CanSpawnInLane(int laneNumber) const;
  // Clears the list, then adds every allowed lane number 1..5 in ascending order.
  void GetSpawnableLaneNumbers(std::vector<int>& lanes) const;
  // Identity unless useSpawnRotation; random angles are drawn X, Y, Z, each only when its flag is set.
  Quaternion GetSpawnRotation() const;
};

class DecalSpawnInfo : public LaneObjectSpawnInfo {
 public:
  float GetLowSpawnOffset() const override { return 0.025f; }
  bool AllowSpawnLevelFallback() const override { return false; }
  Korvane::SpawnLevel GetSpawnLevel() const override { return Korvane::SpawnLevel::Ground; }
};

class LaneBlockSpawnInfo : public LaneObjectSpawnInfo {
 public:
  float GetLowSpawnOffset() const override { return 0.f; }
  bool AllowSpawnLevelFallback() const override { return false; }
  Korvane::SpawnLevel GetSpawnLevel() const override { return Korvane::SpawnLevel::Ground; }
};

class PickupSpawnInfo : public LaneObjectSpawnInfo {
 public:
  float groundLevelOffset = 0;
  Korvane::SpawnLevel spawnLevel = Korvane::SpawnLevel::Air;

  float GetLowSpawnOffset() const override { return groundLevelOffset; }
  bool AllowSpawnLevelFallback() const override { return true; }
  Korvane::SpawnLevel GetSpawnLevel() const override { return spawnLevel; }
};

class ValuablePickupSpawnInfo : public PickupSpawnInfo {};

class AbilityPickupSpawnInfo : public PickupSpawnInfo {
 public:
  const Korvane::Template* playerAbilityTemplate = nullptr;  // the ability the pickup gives
  const Korvane::Template* PlayerAbilityTemplate() const { return playerAbilityTemplate; }
  bool AllowSpawnLevelFallback() const override { return false; }
};

// Vehicles: the lanes a vehicle of this kind may use.
class VehicleSpawnInfo : public SpawnInfo {
 public:
  bool canSpawnInLane1 = true;
  bool canSpawnInLane2 = false;
  bool canSpawnInLane3 = false;
  bool canSpawnInLane4 = false;
  bool canSpawnInLane5 = false;
  bool CanSpawnInLane(int laneNumber) const;
};

class TrafficSpawnInfo : public VehicleSpawnInfo {
 public:
  std::vector<const VehicleColorPreset*> vehicleColors;  // colour sets for vehicles of this kind
  // A uniformly chosen set when there are several, else the first; null when there is none.
  const VehicleColorPreset* GetVehicleColors() const;
};

class ChaseSpawnInfo : public VehicleSpawnInfo {
 public:
  float driveSpeed = 25;
  bool stopAtJunctionCrossing = false;
  float DriveSpeed() const { return driveSpeed; }
  bool StopAtJunctionCrossing() const { return stopAtJunctionCrossing; }
};

class TrainSpawnInfo : public VehicleSpawnInfo {};

}  // namespace Korvane
