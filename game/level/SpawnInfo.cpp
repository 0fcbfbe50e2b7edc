/*
 * Turns the lane flags, rotation ranges and colour lists of spawn records into answers for placing
 * an object. Lane objects and vehicles share one flag lookup, and the list of allowed lanes is
 * built from the same check, so the two agree. The records are only read, but rotation and colour
 * can differ between calls because they may draw random numbers.
 */
#include "game/level/SpawnInfo.h"

#include "engine/core/Random.h"

namespace Korvane {

const char* FlowName(Flow flow) {
  switch (flow) {
    case Flow::Positive: return "Positive";
    case Flow::Negative: return "Negative";
    case Flow::Random: return "Random";
  }
  return "?";
}

namespace {
bool LaneFlag(int laneNumber, bool l1, bool l2, bool l3, bool l4, bool l5) {
  switch (laneNumber) {
    case 1: return l1;
    case 2: return l2;
    case 3: return l3;
    case 4: return l4;
    case 5: return l5;
    default: return false;
  }
}
}  // namespace

bool LaneObjectSpawnInfo::CanSpawnInLane(int laneNumber) const {
  return LaneFlag(laneNumber, canSpawnInLane1, canSpawnInLane2, canSpawnInLane3, canSpawnInLane4, canSpawnInLane5);
}

void LaneObjectSpawnInfo::GetSpawnableLaneNumbers(std::vector<int>& lanes) const {
  lanes.clear();
  for (int n = 1; n <= LANE_COUNT; ++n)
    if (CanSpawnInLane(n)) lanes.push_back(n);
}

Quaternion LaneObjectSpawnInfo::GetSpawnRotation() const {
  // Without the flag startRotation is ignored as well, not just the random part.
  if (!useSpawnRotation) return Quaternion(1, 0, 0, 0);
  // Separate statements fix the draw order, which function arguments would not. With
  // startRotation.y at 90, randomizeRotationY set and the default range, y lands between -90 and
  // 270.
  float x = startRotation.x + (randomizeRotationX ? Random::Range(minRotationRangeX, maxRotationRangeX) : 0.f);
  float y = startRotation.y + (randomizeRotationY ? Random::Range(minRotationRangeY, maxRotationRangeY) : 0.f);
  float z = startRotation.z + (randomizeRotationZ ? Random::Range(minRotationRangeZ, maxRotationRangeZ) : 0.f);
  return Math::Euler(x, y, z);
}

bool VehicleSpawnInfo::CanSpawnInLane(int laneNumber) const {
  return LaneFlag(laneNumber, canSpawnInLane1, canSpawnInLane2, canSpawnInLane3, canSpawnInLane4, canSpawnInLane5);
}

const VehicleColorPreset* TrafficSpawnInfo::GetVehicleColors() const {
  // Relies on the integer Range leaving out its upper bound; a single set is returned without a
  // draw.
  if (vehicleColors.size() > 1) return vehicleColors[static_cast<size_t>(Random::Range(0, static_cast<int>(vehicleColors.size())))];
  return vehicleColors.empty() ? nullptr : vehicleColors.front();
}

}  // namespace Korvane
