/*
 * Gives a junction its crossing lanes and clears its marks when it despawns. UpdateLanes works on
 * the lanes made in OnCreate and hands them to UpdateCrossingLanes, whose flag selects railway or
 * junction flows.
 */
#include "game/road/Junction.h"

#include "game/level/Phase.h"

namespace Korvane {
namespace {
constexpr float CROSSING_LANE_REACH = 60.f;  // crossing traffic enters and leaves this far from the centre line
}  // namespace

void UpdateCrossingLanes(const Module& module, std::vector<Lane>& lanes, const Phase& phase, bool railway) {
  const int count = static_cast<int>(lanes.size()) < module.LaneCount() ? static_cast<int>(lanes.size()) : module.LaneCount();
  for (int n = 1; n <= count; ++n) {
    Lane& lane = lanes[static_cast<size_t>(n - 1)];
    lane.SetFlow(railway ? phase.GetRailwayFlow(n) : phase.GetJunctionFlow(n));
    // The flow is read back after SetFlow because a Random one is resolved on the lane. Negative
    // traffic starts at +60 and leaves at -60, Positive the reverse.
    const float side = lane.Flow() == Flow::Negative ? CROSSING_LANE_REACH : -CROSSING_LANE_REACH;
    lane.spawnPosition = module.GetLaneSpawnCentre(n, side);
    lane.despawnPosition = module.GetLaneSpawnCentre(n, -side);
  }
}

void Junction::OnCreate() {
  lanes_.reserve(MAX_LANES);
  CreateLanes(lanes_, true);
}

void Junction::Despawn() {
  Module::Despawn();
  // A junction placed again must not inherit these marks; JunctionSpawnInfo is not cleared here.
  Blocked = false;
  IsChaseJunction = false;
  IsTrafficJunction = false;
}

void Junction::UpdateLanes(const Phase& phase) { UpdateCrossingLanes(*this, lanes_, phase, false); }

}  // namespace Korvane
