#include "apps/korvane-sim/LaneLookAhead.h"

#include <algorithm>
#include <cmath>

#include "apps/korvane-sim/TrafficLookAhead.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/ForceField.h"
#include "game/abilities/IForceFieldListener.h"
#include "game/core/LayerMaskCache.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/road/Lane.h"
#include "game/road/ModuleManager.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Sim {
namespace {

constexpr float MIN_SPEED = 5.f;  // closing speeds below this are taken as this

float Weight(float seconds) {
  return seconds <= LaneLookAhead::NEAR_SECONDS ? 1.f : LaneLookAhead::NEAR_SECONDS / seconds;
}

// A block that no longer stands in the way: knocked away, or a static block turned to nothing.
bool Gone(const LaneBlock& b) {
  const GhostColliders* g = b.Ghost();
  if (!g) return false;
  if (g->Ghosted()) return true;
  return !g->colliders.empty() && !g->colliders.front()->Enabled();
}

}  // namespace

int LaneLookAhead::LaneOfX(float x) {
  return MainLanes::LaneAt(x, 0.45f);
}

LaneLookAhead::View LaneLookAhead::Look(const ModuleManager& modules, const Vector3& from, float speed,
                                        float shieldSeconds) {
  View v;
  v.threatTime.fill(NONE);
  v.highTime.fill(NONE);
  v.abilityTime.fill(NONE);
  const float closing = std::max(speed, MIN_SPEED);
  const float look = std::clamp(speed * LOOK_SECONDS, MIN_LOOK, MAX_LOOK);
  auto threat = [&v](int lane, float seconds, float harm) {
    v.cost[lane - 1] += harm * Weight(seconds);
    v.threatTime[lane - 1] = std::min(v.threatTime[lane - 1], seconds);
  };
  auto knock = [&v](int lane, float seconds) { v.cost[lane - 1] -= SHIELD_GAIN * Weight(seconds); };

  // Vehicles: the first one along each lane at bonnet height, reached at the closing speed.
  const uint32_t vehicles = LayerMaskCache::VehicleMask();
  for (int n = 1; n <= LANES; ++n) {
    const float x = MainLanes::X(n);
    RaycastHit hit;
    if (!Physics::Linecast(Vector3(x, 0.6f, from.z - BEHIND), Vector3(x, 0.6f, from.z + look), hit, vehicles,
                           QueryTriggers::Ignore))
      continue;
    const float dz = std::max(hit.point.z - from.z, 0.f);
    const float theirs = hit.rigidBody ? hit.rigidBody->Velocity().z : 0.f;
    const float seconds = dz / std::max(speed - theirs, MIN_SPEED);
    const SceneObject* root = hit.Root();
    if (Shielded(seconds, shieldSeconds) && root && root->GetComponent<IForceFieldListener>()) knock(n, seconds);
    else threat(n, seconds, CRASH_COST);
  }

  if (const Pool<LaneBlock>* blocks = modules.LaneBlockPool())
    for (const LaneBlock* b : *blocks) {
      if (!b->IsActive() || (b->Lane() && b->Lane()->Crossing()) || Gone(*b)) continue;
      const Vector3 p = b->Object().Position();
      const float dz = p.z - from.z;
      const int lane = LaneOfX(p.x);
      if (lane == 0 || dz < -BEHIND || dz > look) continue;
      const bool stinger = dynamic_cast<const Stinger*>(b) != nullptr;
      const float seconds = std::max(dz, 0.f) / closing;
      // Under the field a stinger bursts no tyre, and any other block is knocked away.
      if (Shielded(seconds, shieldSeconds)) {
        if (!stinger) knock(lane, seconds);
        continue;
      }
      threat(lane, seconds, b->CauseVehicleCrash() || stinger ? CRASH_COST : KNOCK_COST);
    }

  auto gains = [&](const auto* pool, auto gainOf, bool ability) {
    if (!pool) return;
    for (const auto* p : *pool) {
      if (!p->IsActive() || p->PickedUp()) continue;
      const Vector3 at = p->Object().Position();
      const float dz = at.z - from.z;
      const int lane = LaneOfX(at.x);
      if (lane == 0 || dz < 0 || dz > look) continue;
      const float seconds = dz / closing;
      if (at.y - from.y > HIGH_PLACE) {
        v.highTime[lane - 1] = std::min(v.highTime[lane - 1], seconds);
        continue;
      }
      v.cost[lane - 1] -= gainOf(p) * Weight(seconds);
      if (ability) v.abilityTime[lane - 1] = std::min(v.abilityTime[lane - 1], seconds);
    }
  };
  gains(modules.ValuablePickupPool(), [](const ValuablePickup* p) {
    return p->Info() && p->Info()->PayType() == PayType::Gold ? GOLD_GAIN : CASH_GAIN;
  }, false);
  gains(modules.AbilityPickupPool(), [](const AbilityPickup*) { return ABILITY_GAIN; }, true);
  return v;
}

// Stay, or move one lane towards the cheapest road: a neighbour counts with half of any better lane
// beyond it, so the bot works its way across. A block or vehicle in the way that no lane change
// escapes is jumped; so is a valuable up in the air with nothing to land on, unless the jump would
// sail over an ability pickup on the road.
LaneMove LaneLookAhead::Choose(const View& view, int lane) {
  if (lane < 1 || lane > LANES) return LaneMove::Stay;
  const auto& c = view.cost;
  auto side = [&](int dir) {
    const int n = lane + dir;
    if (n < 1 || n > LANES) return NONE;
    float beyond = 0;
    for (int m = n + dir; m >= 1 && m <= LANES; m += dir) beyond = std::min(beyond, c[m - 1] - c[n - 1]);
    return c[n - 1] + CHANGE_COST + 0.5f * beyond;
  };
  const float stay = c[lane - 1], left = side(-1), right = side(1);
  const float threat = view.threatTime[lane - 1];
  if (threat >= JUMP_FROM && threat <= JUMP_TO && std::min(left, right) >= stay) return LaneMove::Jump;
  if (left < stay && left <= right) return LaneMove::Left;
  if (right < stay) return LaneMove::Right;
  const float high = view.highTime[lane - 1];
  if (high >= JUMP_FROM + 0.1f && high <= JUMP_TO + 0.1f && threat > 1.2f && view.abilityTime[lane - 1] > high + AIR_TIME)
    return LaneMove::Jump;
  return LaneMove::Stay;
}

LaneMove LaneLookAhead::Choose(const PlayerVehicle& car, const ModuleManager& modules) {
  if (car.Crashed() || car.IsTurningOrJumping() || !car.Lane()) return LaneMove::Stay;
  float shield = 0;
  if (const auto* abilities = modules.Object().GetComponent<AbilityManager>())
    if (const auto* field = dynamic_cast<const ForceField*>(abilities->Target()); field && field->Running())
      shield = field->UseTime();
  View view = Look(modules, car.Object().Position(), car.Speed(), shield);
  // Where the road's vehicles will be when the car gets to them, crossing traffic included.
  if (const auto* vehicles = modules.Object().GetComponent<Management::VehicleManager>())
    TrafficLookAhead::AddTo(view,
                            TrafficLookAhead::Look(*vehicles, car.Object().Position(), car.Speed(), LOOK_SECONDS, shield));
  return Choose(view, car.Lane()->Number());
}

}  // namespace Korvane::Sim
