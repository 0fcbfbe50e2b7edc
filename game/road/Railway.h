// A railway crossing: rails across the road where trains run, with two lights that blink while a
// train is on its way.
#pragma once
#include <vector>

#include "game/level/SpawnInfo.h"
#include "game/road/Module.h"

namespace Korvane {

class Phase;
class RailwayLight;

class Railway : public Module {
 public:
  float lightSwitchRate = 1.f;         // seconds between light switches
  RailwayLight* leftLight = nullptr;   // authored
  RailwayLight* rightLight = nullptr;  // authored
  Korvane::RailwaySpawnInfo* RailwaySpawnInfo = nullptr;  // the kind, set by the road when placed

  bool TrainInAnyLane() const { return trainInAnyLane_; }
  void SetTrainInAnyLane(bool train) { trainInAnyLane_ = train; }
  std::vector<Lane>& Lanes() { return lanes_; }
  const std::vector<Lane>& Lanes() const { return lanes_; }
  float LightSwitchTimer() const { return lightSwitchTimer_; }
  int ActiveColorLight() const { return activeColorLight_; }

  void OnCreate() override;
  void OnUpdate() override;
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  // Gives each crossing lane the phase's railway flow and its spawn and despawn points.
  void UpdateLanes(const Phase& phase);

 private:
  float lightSwitchTimer_ = 0;
  int activeColorLight_ = 0;
  bool trainInAnyLane_ = false;
  std::vector<Lane> lanes_;
};

}  // namespace Korvane
