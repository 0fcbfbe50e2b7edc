#include "game/vehicles/TrafficVehicle.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/core/LayerMaskCache.h"
#include "game/damage/Damage.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/level/SpawnInfo.h"
#include "game/road/Lane.h"
#include "game/skins/SkinDrawer.h"
#include "game/skins/VehicleColorPreset.h"
#include "game/vehicles/VehicleWreck.h"

namespace Korvane {
void TrafficVehicle::OnCreate() {
  RoadVehicle::OnCreate();
  SceneObject& o = Object();
  ghostColliders = o.GetComponent<Korvane::GhostColliders>();
  materialSwap = o.GetComponent<Korvane::MaterialSwap>();
  valuableDrop = o.GetComponent<Korvane::ValuableDrop>();
  const int groups = damage && damage->Info() ? static_cast<int>(damage->Info()->DamageGroups().size()) : 0;
  visualDamage = Data::VisualDamage(groups);
  visualSkin.SetCurrentPaintJob(paintJobSkin);
  visualSkin.SetCurrentWheel(wheelSkin);
}

void TrafficVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  VehicleWreck::Unpark(*this);
  RoadVehicle::Spawn(position, rotation);
  VehicleWreck::Restore({*this, ghostColliders, materialSwap, damage, visualDamage});
}

void TrafficVehicle::Despawn() {
  RoadVehicle::Despawn();
  VehicleWreck::Park(*this);
}

void TrafficVehicle::OnUpdate() {
  CheckCollisionFrameCrash();
  if (Crashed() || driveState != DriveState::Drive) return;
  if (Time::FrameCount() % LOOK_AHEAD_FRAME_INTERVAL != 0) return;
  LookAhead();
}

void TrafficVehicle::LookAhead() {
  if (!bodyBone) return;
  const uint32_t mask = LayerMaskCache::VehicleMask() | LayerMaskCache::ObstacleMask() | LayerMaskCache::PlayerMask();
  const Vector3 u = bodyBone->Up();
  for (const Vector3& origin : frontRayOrigins) {
    RaycastHit hit;
    if (!Physics::Raycast(bodyBone->TransformPoint(origin), u, hit, rayDistance, mask, QueryTriggers::Ignore)) continue;
    if (!Blocks(hit)) continue;
    driveState = DriveState::Stop;
    const bool positive = !Lane() || Lane()->Flow() == Flow::Positive;
    const float behind = positive ? -STOP_BEHIND_DISTANCE : STOP_BEHIND_DISTANCE;
    // On a crossing lane the vehicle travels along x, so that is where it has to halt short of the
    // blocker; a stop given along z would leave it braking towards the middle of the main road.
    if (Lane() && Lane()->Crossing())
      stopPosition = Vector3(hit.point.x + behind, 0.f, 0.f);
    else
      stopPosition = Vector3(0.f, 0.f, hit.point.z + behind);
    return;
  }
}

// A moving vehicle ahead in the same flow, the player's car included, is followed, not stopped for;
// anything else stops this one: an obstacle, a wreck, a vehicle of the other flow, a stopped one.
bool TrafficVehicle::Blocks(const RaycastHit& hit) const {
  const SceneObject* o = hit.BodyObject();
  const RoadVehicle* other = o ? o->GetComponent<RoadVehicle>() : nullptr;
  if (!other) return true;
  if (other->Crashed() || other->driveState != DriveState::Drive) return true;
  if (!other->Lane() || !Lane()) return true;
  return other->Lane()->Flow() != Lane()->Flow();
}

void TrafficVehicle::UpdateVisualSkinColors(const TrafficSpawnInfo* info) {
  ApplyColorPreset(info ? info->GetVehicleColors() : nullptr);
}

void TrafficVehicle::ApplyColorPreset(const VehicleColorPreset* preset) {
  if (preset == activeColorPreset) return;
  activeColorPreset = preset;
  SetColorsByPreset(visualSkin, preset);
  SkinDrawer::UpdateSkin(*this, damage);
}

void TrafficVehicle::OnRocketHit(const Vector3& /*position*/) {
  if (!VehicleWreck::RocketHit({*this, ghostColliders, materialSwap, damage, visualDamage})) return;
  if (valuableDrop) valuableDrop->DropRequest();
}

void TrafficVehicle::OnForceFieldHit(const Vector3& position, bool& initialHit) {
  const VehicleWreck::Parts parts{*this, ghostColliders, materialSwap, damage, visualDamage};
  initialHit = VehicleWreck::ForceFieldKnockOut(parts);
  if (initialHit && valuableDrop) valuableDrop->DropRequest();
  VehicleWreck::ForceFieldPush(parts, position);
}

}  // namespace Korvane
