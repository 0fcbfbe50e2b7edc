/*
 * Adds the player's lane changes, nudges and saved damage to the shared road vehicle. TryTurn
 * looks for a car to nudge and sets the animator's direction; the lane itself changes later, in
 * OnTurnComplete. In between, a contact with the chosen car is taken out of the normal crash
 * handling. The animator's direction and jump parameters are the only record of a running move, so
 * IsTurning and IsJumping read them back. The saved status may be absent, and the damage and skin
 * getters then return null.
 */
#include "game/vehicles/PlayerVehicle.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "game/core/AnimatorParamCache.h"
#include "game/core/LayerMaskCache.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/progression/Task.h"
#include "game/road/Lane.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/skins/SkinDrawer.h"

namespace Korvane {
namespace {

}  // namespace

void PlayerVehicle::OnCreate() {
  RoadVehicle::OnCreate();
  if (!info) return;
  // If either link of this chain is missing, status keeps the value it had.
  if (Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo())
    if (Data::GameData* data = global->GameData()) status = data->GetVehicleStatus(info->Id());
}

void PlayerVehicle::OnStart() {
  if (damage) SkinDrawer::UpdateSkin(*this, damage->Wheels());
  if (damage && status) {
    damage->UpdateBodyDamage(&status->VisualDamage());
    damage->UpdateWheelDamage(&status->VisualDamage());
  }
}

void PlayerVehicle::OnUpdate() {
  // Settles the contacts gathered since the last update, which may crash the car, before the
  // wheels are checked.
  CheckCollisionFrameCrash();
  if (damage) damage->UpdateWheelRaycast(GetVisualDamage());
}

Data::VisualDamage* PlayerVehicle::GetVisualDamage() { return status ? &status->VisualDamage() : nullptr; }

Data::VisualSkin* PlayerVehicle::GetVisualSkin() { return status ? &status->VisualSkin() : nullptr; }

void PlayerVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  RoadVehicle::Spawn(position, rotation);
  targetNudgeCar = nullptr;
}

void PlayerVehicle::TryTurnLeft() { TryTurn(-1); }

void PlayerVehicle::TryTurnRight() { TryTurn(1); }

void PlayerVehicle::TryTurn(int direction) {
  const int number = Lane() ? Lane()->Number() : 0;
  // No lane beyond the first or the fifth.
  if (direction < 0 ? number < 2 : number > 4) return;
  // A target that is already chosen is kept. Finding none does not stop the lane change.
  if (allowNudge && !targetNudgeCar) RayCheckNudge(direction);
  if (animator) animator->SetInteger(AnimatorParamCache::Direction(), direction);
  const Data::VisualDamage* record = GetVisualDamage();
  // Without a saved record the wheels count as usable, so the sound plays.
  if (!record || !record->AllWheelsDamaged()) PlayTurnSound();
}

void PlayerVehicle::Jump() {
  // The flag stays set until OnJumpComplete or a crash clears it.
  if (animator) animator->SetBool(AnimatorParamCache::Jumped(), true);
}

bool PlayerVehicle::IsTurning() const { return animator && animator->GetInteger(AnimatorParamCache::Direction()) != 0; }

bool PlayerVehicle::IsJumping() const { return animator && animator->GetBool(AnimatorParamCache::Jumped()); }

void PlayerVehicle::RayCheckNudgeLeft() { RayCheckNudge(-1); }

void PlayerVehicle::RayCheckNudgeRight() { RayCheckNudge(1); }

// Casts three parallel rays from the side of the turn and takes the first car that may be nudged.
// The push is only stored on that car here; it is applied when the car handles its own collision.
void PlayerVehicle::RayCheckNudge(int direction) {
  if (!bodyBone) return;
  const uint32_t vehicleMask = LayerMaskCache::VehicleMask();
  // The rig's body bone has its x axis towards the car's left and its y axis forwards, so
  // right + up points ahead and to the left.
  const float side = direction < 0 ? 1.f : -1.f;
  // For a right turn side is -1, which flips the x axis and points the ray ahead and to the right.
  const Vector3 r = Math::Normalized(side * bodyBone->Right() + bodyBone->Up());
  const Vector3* origins[3];
  if (direction < 0) {
    origins[0] = &leftRayOrigin1, origins[1] = &leftRayOrigin2, origins[2] = &leftRayOrigin3;
  } else {
    origins[0] = &rightRayOrigin1, origins[1] = &rightRayOrigin2, origins[2] = &rightRayOrigin3;
  }
  for (const Vector3* origin : origins) {
    RaycastHit hit;
    if (!Physics::Raycast(bodyBone->TransformPoint(*origin), r, hit, rayDistance, vehicleMask, QueryTriggers::Ignore))
      continue;
    SceneObject* root = hit.Root();
    RoadVehicle* vehicle = root ? root->GetComponent<RoadVehicle>() : nullptr;
    if (!vehicle || !CanNudgeVehicle(vehicle)) continue;
    targetNudgeCar = vehicle;
    // A left turn stores force (-25, 5, 0) and torque 90 about z; a right turn mirrors them to
    // (25, 5, 0) and -90.
    vehicle->SetForceAndTorque(Vector3(side * NUDGE_FORCE_LEFT.x, NUDGE_FORCE_LEFT.y, NUDGE_FORCE_LEFT.z),
                               Vector3(0.f, 0.f, side * NUDGE_TORQUE_LEFT.z));
    return;
  }
}

bool PlayerVehicle::CanNudgeVehicle(const RoadVehicle* vehicle) const {
  if (!vehicle || !vehicle->CanNudge() || !vehicle->Lane()) return false;
  // A car in the player's own lane is refused, as is one in a crossing lane.
  return !vehicle->Lane()->Crossing() && vehicle->Lane() != Lane();
}

void PlayerVehicle::OnContactEnter(const Contact& contact) {
  // Compares root objects, so a touch on any part of the chosen car counts.
  if (allowNudge && targetNudgeCar && contact.other && &contact.OtherRoot() == &targetNudgeCar->Object()) {
    if (!hitNudgeTargetFlag) {
      // The nudged car is flung aside through the traffic instead of knocking into it or the player.
      if (auto* ghost = targetNudgeCar->Object().GetComponent<GhostColliders>()) ghost->SetToGhostLayer();
      OnPlayerNudgeEvent.Raise();
      hitNudgeTargetFlag = true;
    }
    // Returning before the base handler keeps this touch from recording damage or a crash cause,
    // also on repeated contacts after the first.
    return;
  }
  RoadVehicle::OnContactEnter(contact);
}

void PlayerVehicle::OnTurnComplete(int direction) {
  RoadVehicle::OnTurnComplete(direction);
  if (!allowNudge || !targetNudgeCar) return;
  // Once the target is dropped, touching the same car is an ordinary collision again.
  targetNudgeCar = nullptr;
  // Only a target that was really touched counts for the task; one merely found by the rays does
  // not.
  if (hitNudgeTargetFlag) {
    hitNudgeTargetFlag = false;
    if (onNudgeTrafficTask && onNudgeTrafficTask->IsActive() && !onNudgeTrafficTask->Complete())
      onNudgeTrafficTask->IncrementAmount(1);
  }
}

}  // namespace Korvane
