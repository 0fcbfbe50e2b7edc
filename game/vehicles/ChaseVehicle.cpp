/*
 * Adds junction stops, skins and wreck handling to a road vehicle, with a siren on the police
 * kind. Creation gathers the components and damage state that the wreck helpers receive on each
 * spawn, rocket hit and force field hit. Spawning unparks the vehicle, places it through the base
 * class and then restores it from a wreck; despawning runs the base class first and parks last.
 */
#include "game/vehicles/ChaseVehicle.h"

#include "engine/scene/SceneObject.h"
#include "game/damage/Damage.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/skins/SkinDrawer.h"
#include "game/skins/VehicleColorPreset.h"
#include "game/vehicles/Siren.h"
#include "game/vehicles/VehicleWreck.h"

namespace Korvane {
void ChaseVehicle::OnCreate() {
  RoadVehicle::OnCreate();
  SceneObject& o = Object();
  ghostColliders = o.GetComponent<Korvane::GhostColliders>();
  materialSwap = o.GetComponent<Korvane::MaterialSwap>();
  visualSkin.SetCurrentPaintJob(paintJob);
  visualSkin.SetCurrentWheel(wheelPart);
  SetColorsByPreset(visualSkin, colorPreset);
  // Without damage info the visual damage is built with zero groups.
  const int groups = damage && damage->Info() ? static_cast<int>(damage->Info()->DamageGroups().size()) : 0;
  visualDamage = Data::VisualDamage(groups);
}

void ChaseVehicle::OnStart() { DrawSkin(); }

void ChaseVehicle::DrawSkin() { SkinDrawer::UpdateSkin(*this, damage); }

void ChaseVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  VehicleWreck::Unpark(*this);
  RoadVehicle::Spawn(position, rotation);
  VehicleWreck::Restore({*this, ghostColliders, materialSwap, damage, visualDamage});
}

void ChaseVehicle::Despawn() {
  RoadVehicle::Despawn();
  VehicleWreck::Park(*this);
}

void ChaseVehicle::OnUpdate() {
  CheckCollisionFrameCrash();
  JunctionStopCheck();
}

void ChaseVehicle::JunctionStopCheck() {
  if (!stopAtJunctionCrossing || driveState != DriveState::Drive) return;
  const float x = Object().Position().x;
  // With a stop at x = 10, a vehicle heading Negative brakes below x = 35 and one heading Positive
  // above x = -15. The tests are one-sided, so a vehicle already past the stop brakes too.
  const bool near = (driveDirection == Flow::Negative && x < stopPosition.x + JUNCTION_STOP_BRAKING_DISTANCE) ||
                    (driveDirection == Flow::Positive && x > stopPosition.x - JUNCTION_STOP_BRAKING_DISTANCE);
  if (near) driveState = DriveState::Stop;
}

void ChaseVehicle::OnRocketHit(const Vector3& /*position*/) {
  VehicleWreck::RocketHit({*this, ghostColliders, materialSwap, damage, visualDamage});
}

void ChaseVehicle::OnForceFieldHit(const Vector3& position, bool& initialHit) {
  const VehicleWreck::Parts parts{*this, ghostColliders, materialSwap, damage, visualDamage};
  // The knock-out reports whether this contact was the first; the push follows either way, so a
  // wreck is still shoved by later contacts.
  initialHit = VehicleWreck::ForceFieldKnockOut(parts);
  VehicleWreck::ForceFieldPush(parts, position);
}

// ---- police ----

void PoliceVehicle::ForceReset() {
  ChaseVehicle::ForceReset();
  if (siren) siren->StopSiren();
}

void PoliceVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  ChaseVehicle::Spawn(position, rotation);
  // The siren is switched on after the base spawn and off after the base despawn.
  if (siren) siren->SetEnabled(true);
}

void PoliceVehicle::Despawn() {
  ChaseVehicle::Despawn();
  if (siren) siren->SetEnabled(false);
}

}  // namespace Korvane
