// One lane of traffic: a main lane of the road (along z) or a lane of a crossing module (along x),
// with its flow, where its vehicles enter and leave, and how many vehicles it holds.
#pragma once
#include "engine/core/Math.h"
#include "game/level/SpawnEnums.h"

namespace Korvane {

class Lane {
 public:
  Lane() = default;
  Lane(int number, bool crossing, Korvane::Flow flow);

  int Number() const { return number_; }
  bool Crossing() const { return crossing_; }
  Korvane::Flow Flow() const { return flow_; }
  // Random resolves to Positive or Negative with one draw, so a lane never holds Random.
  void SetFlow(Korvane::Flow flow);
  int VehicleCount() const { return vehicleCount_; }
  void IncrementVehicleCount() { ++vehicleCount_; }
  void DecrementVehicleCount() { --vehicleCount_; }

  // Facing of a vehicle in this lane: main lanes 0 (Positive) or 180 degrees, crossing lanes
  // 90 (towards +x) or -90 degrees, about the vertical axis.
  Quaternion GetRotationByFlow() const;

  // True when no vehicle or obstacle lies on the lane within lineLength of the spawn position.
  bool ClearForSpawn(float lineLength) const;

  Vector3 spawnPosition{0, 0, 0};
  Vector3 despawnPosition{0, 0, 0};

 private:
  int number_ = 0;
  bool crossing_ = false;
  Korvane::Flow flow_ = Korvane::Flow::Positive;
  int vehicleCount_ = 0;
};

}  // namespace Korvane
