// Builds the road ahead of the player from pooled modules and places lane objects on it.
// Two roads of three modules each: the active road under the player and the next road ahead. When
// the active road has fallen far enough behind it is generated again in front of the next road,
// and the two swap roles. The floor collider and the broad-phase region follow both roads.
// The operations are virtual so the run loop's tests can probe when they are called.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/road/Lane.h"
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
  static constexpr float LANE_SIZE_X = 4.5f;
  static constexpr int MODULES_PER_ROAD = Road::MODULES_PER_ROAD;
  static constexpr float DESPAWN_ZONE_Y = -10.f;  // lane objects below this height are taken away
  static std::vector<int> LaneNumbersTemp;        // scratch list of lane numbers, capacity 5

  BoxCollider* worldRoadCollider = nullptr;  // the floor under both roads
  Bounds worldBounds;                        // the region of both roads

  virtual void Initialize(Level* level);
  virtual void BeginModuleGeneration(const Vector3& relative, Phase* phase);
  // True when the road left behind was generated again ahead.
  virtual bool UpdateRoadModuleGeneration(const Vector3& despawnPosition, float generateOffset, Phase* phase);
  virtual void NextRoadLaneObjectSpawnCheck(std::array<Lane, 5>& /*mainLanes*/, Level* /*level*/) {}
  virtual void DespawnLaneObjectsCheck(const Vector3& /*despawnPosition*/) {}
  virtual void DespawnAllLaneObjects() {}
  virtual Vector3 GetActiveRoadCenterPosition() const;
  // The nearest crossing ahead of the position within [minDistance, maxDistance], or null.
  virtual Junction* FindClosestJunction(const Vector3& position, float minDistance, float maxDistance);
  virtual Railway* FindClosestRailway(const Vector3& position, float minDistance, float maxDistance);
  void UpdateWorldBounds();

  Road* ActiveRoad() const { return activeRoad_.get(); }
  Road* NextRoad() const { return nextRoad_.get(); }

 private:
  std::unique_ptr<Road> activeRoad_;
  std::unique_ptr<Road> nextRoad_;
  Vector3 roadStart_{0, 0, 0};
};

}  // namespace Korvane
