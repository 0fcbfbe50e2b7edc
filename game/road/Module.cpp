/*
 * Switches a pooled road piece on and off together with its background objects, and works out
 * where its crossing lanes lie.
 */
#include "game/road/Module.h"

#include <cmath>

#include "engine/scene/SceneObject.h"

namespace Korvane {

void Module::Spawn(const Vector3& position, const Quaternion& rotation) {
  // isActive_ starts out true, so a new module must be despawned once before a Spawn takes effect.
  if (isActive_) return;
  isActive_ = true;
  SetEnabled(true);
  Object().SetPositionAndRotation(position, rotation);
  SpawnModuleObjects();
}

void Module::Despawn() {
  if (!isActive_) return;
  isActive_ = false;
  SetEnabled(false);
  Object().SetPositionAndRotation(POOL_PARK_POSITION, Math::Identity());
  DespawnModuleObjects();
}

Korvane::Bounds Module::Bounds() const { return Korvane::Bounds(Object().Position() + bounds.center, bounds.Size()); }

Vector3 Module::GetLaneSpawnCentre(int laneNumber, float offset) const {
  const float half = static_cast<float>(laneCount) / 2.f - static_cast<float>(laneNumber);
  // Three lanes give 4.5, 0 and -4.5; two lanes give 2.25 and -2.25, the half spacing keeping an
  // even count centred.
  const float d = laneCount % 2 != 0 ? std::ceil(half) * LANE_SPACING : std::floor(half) * LANE_SPACING + LANE_SPACING / 2.f;
  return Object().Position() + Vector3(offset, 0.f, d);
}

void Module::CreateLanes(std::vector<Lane>& lanes, bool isCrossing) const {
  // Lane 1 is added even when laneCount is 0.
  lanes.emplace_back(1, isCrossing, Flow::Positive);
  for (int n = 2; n <= laneCount && n <= MAX_LANES; ++n) lanes.emplace_back(n, isCrossing, Flow::Positive);
}

void Module::SpawnModuleObjects() {
  for (ModuleObject* o : backgroundObjects)
    if (o) o->Spawn();
}

void Module::DespawnModuleObjects() {
  for (ModuleObject* o : backgroundObjects)
    if (o) o->Despawn();
}

}  // namespace Korvane
