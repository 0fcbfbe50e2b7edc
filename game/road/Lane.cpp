/*
 * Resolves a lane's flow to a definite direction, turns it into a facing for vehicles and probes
 * the physics scene around the spawn point. Facing and probe both take their axis from crossing_:
 * x for a crossing lane, z for a main lane.
 */
#include "game/road/Lane.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/core/LayerMaskCache.h"

namespace Korvane {

Lane::Lane(int number, bool crossing, Korvane::Flow flow) : number_(number), crossing_(crossing) { SetFlow(flow); }

void Lane::SetFlow(Korvane::Flow flow) {
  if (flow == Korvane::Flow::Random) flow = Random::Range(0, 2) == 0 ? Korvane::Flow::Positive : Korvane::Flow::Negative;
  flow_ = flow;
}

Quaternion Lane::GetRotationByFlow() const {
  const bool positive = flow_ == Korvane::Flow::Positive;
  float yaw = crossing_ ? (positive ? 90.f : -90.f) : (positive ? 0.f : 180.f);
  return Math::Euler(0.f, yaw, 0.f);
}

bool Lane::ClearForSpawn(float lineLength) const {
  // NaN and negative lengths become 0, and infinity the largest finite float.
  float reach = std::isnan(lineLength) ? 0.f : Math::Clamp(lineLength, 0.f, std::numeric_limits<float>::max());
  const Vector3 base(spawnPosition.x, 0, spawnPosition.z);
  const Vector3 along = crossing_ ? Vector3(reach, 0, 0) : Vector3(0, 0, reach);
  const uint32_t mask = LayerMaskCache::LaneClearForSpawnMask();
  // Back faces on, so a vehicle standing over the spawn point (the line starts inside it) counts.
  Physics::SetQueriesHitBackfaces(true);
  bool blocked = false;
  for (float height : {0.5f, 0.25f, 0.75f}) {
    const Vector3 up(0, height, 0);
    // The line runs to both sides of the spawn point, so a reach of 2 tests 4 m.
    if (Physics::Linecast(base + along + up, base - along + up, mask, QueryTriggers::Ignore)) {
      blocked = true;
      break;
    }
  }
  // The switch outlives this call, so the loop breaks instead of returning early.
  Physics::SetQueriesHitBackfaces(false);
  return !blocked;
}

}  // namespace Korvane
