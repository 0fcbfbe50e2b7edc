// Builds the road ahead of the player from pooled modules and places lane objects on it.
// Two roads of three modules each: the active road under the player and the next road ahead. When
// the active road has fallen far enough behind it is generated again in front of the next road,
// and the two swap roles. The floor collider and the broad-phase region follow both roads.
// The lane-object half owns the pools of decals, lane blocks, valuables and ability pickups, places
// them on the main modules of every new road (one ground and one high place per lane and module),
// closes some junctions with rows of blocks, and takes away what the player has left behind.
// The operations are virtual so the run loop's tests can probe when they are called.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Pool.h"
#include "game/core/WeightedCollection.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/LaneDecal.h"
#include "game/laneobjects/Pickup.h"
#include "game/road/Lane.h"
#include "game/road/LaneStatus.h"
#include "game/road/Road.h"

namespace Korvane {

class BoxCollider;
class Level;
class Phase;
class Junction;
class Railway;

class ModuleManager : public Component {
 public:
  std::function<void()> RoadLaneObjectsSpawned;  // raised after lane objects were placed on a new road
  static constexpr int MODULES_PER_ROAD = Road::MODULES_PER_ROAD;
  static constexpr float DESPAWN_ZONE_Y = -10.f;  // lane objects below this height are taken away
  static constexpr int LANE_OBJECT_POOL_SIZE = 15;  // copies per lane-object record that does not say
  static constexpr float HIGH_SPAWN_HEIGHT = 3.5f;  // the high place of a lane, above the module
  static constexpr float LANE_CLEAR_LENGTH = 2.f;   // a ground place needs its lane clear this far
  static constexpr float JUNCTION_BLOCK_X = 18.f;   // blocking rows stand this far left and right
  static std::vector<int> LaneNumbersTemp;        // scratch list of lane numbers, capacity 5

  BoxCollider* worldRoadCollider = nullptr;  // the floor under both roads
  Bounds worldBounds;                        // the region of both roads

  virtual void Initialize(Level* level);
  virtual void BeginModuleGeneration(const Vector3& relative, Phase* phase);
  // True when the road left behind was generated again ahead.
  virtual bool UpdateRoadModuleGeneration(const Vector3& despawnPosition, float generateOffset, Phase* phase);
  // Places lane objects on the next road, then raises RoadLaneObjectsSpawned.
  virtual void NextRoadLaneObjectSpawnCheck(std::array<Lane, 5>& mainLanes, Level* level);
  // Despawns lane objects behind despawnPosition.z or fallen below DESPAWN_ZONE_Y.
  virtual void DespawnLaneObjectsCheck(const Vector3& despawnPosition);
  virtual void DespawnAllLaneObjects();
  virtual Vector3 GetActiveRoadCenterPosition() const;
  // The nearest crossing ahead of the position within [minDistance, maxDistance], or null.
  virtual Junction* FindClosestJunction(const Vector3& position, float minDistance, float maxDistance);
  virtual Railway* FindClosestRailway(const Vector3& position, float minDistance, float maxDistance);
  void UpdateWorldBounds();

  Road* ActiveRoad() const { return activeRoad_.get(); }
  Road* NextRoad() const { return nextRoad_.get(); }

  // ---- lane objects ----
  // Null when the level cannot spawn that kind.
  Pool<LaneDecal>* LaneDecalPool() const { return laneDecalPool_.get(); }
  Pool<LaneBlock>* LaneBlockPool() const { return laneBlockPool_.get(); }
  Pool<ValuablePickup>* ValuablePickupPool() const { return valuablePickupPool_.get(); }
  Pool<AbilityPickup>* AbilityPickupPool() const { return abilityPickupPool_.get(); }

  // One placement pass over the road's main modules (start caps, mains, end caps, each pool in
  // index order), then the blocking rows of its junctions.
  void LaneObjectsSpawnCheck(Road& road, std::array<Lane, 5>& mainLanes, Level& level);
  // One placement attempt of one kind on the module at modulePosition. lastSpawned and status are
  // the module's placement state, shared by every kind placed on it in one pass.
  template <class T, class Info>
  void LaneObjectSpawnCheckMain(const Vector3& modulePosition, std::array<Lane, 5>& mainLanes, float spawnChance,
                                Pool<T>* pool, WeightedCollection<Info>* collection,
                                const LaneObjectSpawnInfo*& lastSpawned, LaneStatus& status);
  // The place of the record in that lane of the module: its preferred height, else the other one
  // where it may fall back. Marks the place taken; false (position zero) when there is none.
  static bool TryGetMainLaneSpawnPosition(const Vector3& modulePosition, const LaneObjectSpawnInfo& spawnInfo,
                                          const Lane& lane, LaneStatus& status, Vector3& position);
  // One block per crossing lane, across the crossing road at x = xOffset.
  void JunctionLaneBlockFill(float xOffset, Junction& junction, const LaneBlockSpawnInfo& blockInfo);
  template <class T>
  static void DespawnLaneObjectsCheck(Pool<T>* pool, const Vector3& despawnPosition);
  template <class T>
  static void DespawnLaneObjects(Pool<T>* pool);

 private:
  void InitializeLaneObjects(Level& level);
  std::unique_ptr<Road> activeRoad_;
  std::unique_ptr<Road> nextRoad_;
  Vector3 roadStart_{0, 0, 0};
  std::unique_ptr<Pool<LaneDecal>> laneDecalPool_;
  std::unique_ptr<Pool<LaneBlock>> laneBlockPool_;
  std::unique_ptr<Pool<ValuablePickup>> valuablePickupPool_;
  std::unique_ptr<Pool<AbilityPickup>> abilityPickupPool_;
};

}  // namespace Korvane
