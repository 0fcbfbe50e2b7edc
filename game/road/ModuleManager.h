// Builds the road ahead of the player from pooled modules and places lane objects on it.
// Stand-in until road generation arrives: no modules; the road centre is where generation began.
// The operations are virtual so the run loop's tests can probe when they are called.
#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/road/Lane.h"

namespace Korvane {

class Level;
class Phase;
class Junction;
class Railway;

class ModuleManager : public Component {
 public:
  virtual void Initialize(Level* level);
  virtual void BeginModuleGeneration(const Vector3& relative, Phase* phase);
  // True when the road left behind was generated again ahead.
  virtual bool UpdateRoadModuleGeneration(const Vector3& /*despawnPosition*/, float /*generateOffset*/,
                                          Phase* /*phase*/) {
    return false;
  }
  virtual void NextRoadLaneObjectSpawnCheck(std::array<Lane, 5>& /*mainLanes*/, Level* /*level*/) {}
  virtual void DespawnLaneObjectsCheck(const Vector3& /*despawnPosition*/) {}
  virtual void DespawnAllLaneObjects() {}
  virtual Vector3 GetActiveRoadCenterPosition() const { return roadStart_; }
  // The nearest crossing ahead of the position within [minDistance, maxDistance], or null.
  virtual Junction* FindClosestJunction(const Vector3& /*position*/, float /*minDistance*/, float /*maxDistance*/) {
    return nullptr;
  }
  virtual Railway* FindClosestRailway(const Vector3& /*position*/, float /*minDistance*/, float /*maxDistance*/) {
    return nullptr;
  }

 private:
  Vector3 roadStart_{0, 0, 0};
};

}  // namespace Korvane
