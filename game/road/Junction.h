// A road junction: a crossing where junction traffic and chase vehicles cross the road.
#pragma once
#include <vector>

#include "game/level/SpawnInfo.h"
#include "game/road/Module.h"

namespace Korvane {

class Phase;

// Gives each crossing lane of a module the phase's junction or railway flow and its spawn and
// despawn points.
void UpdateCrossingLanes(const Module& module, std::vector<Lane>& lanes, const Phase& phase, bool railway);

class Junction : public Module {
 public:
  Korvane::JunctionSpawnInfo* JunctionSpawnInfo = nullptr;  // the kind, set by the road when placed
  bool Blocked = false;            // lane blocks close the junction
  bool IsChaseJunction = false;    // a chase vehicle was sent through it
  bool IsTrafficJunction = false;  // junction traffic was sent through it

  std::vector<Lane>& Lanes() { return lanes_; }
  const std::vector<Lane>& Lanes() const { return lanes_; }

  void OnCreate() override;
  void Despawn() override;
  void UpdateLanes(const Phase& phase);

 private:
  std::vector<Lane> lanes_;
};

}  // namespace Korvane
