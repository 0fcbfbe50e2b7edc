/*
 * Turns a live car into a wreck and back, working on the parts its caller hands in. The ghost
 * layer doubles as the wrecked mark: both knock-outs test it first and set it after the crash, so
 * a second hit returns false until Restore puts the original layer back. A null part skips its own
 * step; without a ghost part that guard is gone and a further hit counts again. Park and Unpark
 * switch collision detection only.
 */
#include "game/vehicles/VehicleWreck.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/damage/Damage.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/savedata/VisualDamage.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane::VehicleWreck {
namespace {

constexpr float ROCKET_SIDE_SPEED = 3.f, ROCKET_UP_SPEED = 25.f;
constexpr float ROCKET_ROLL_SPIN = 10.f, ROCKET_YAW_SPIN = 5.f;
constexpr float ROCKET_BODY_DAMAGE = 100.f;
const Vector3 FORCE_FIELD_PUSH{0.f, 2.5f, 0.f};

}  // namespace

bool RocketHit(const Parts& parts) {
  if (parts.ghost && parts.ghost->Ghosted()) return false;
  parts.vehicle.Crash(false, {CrashCause::Kind::Rocket});
  if (parts.ghost) parts.ghost->SetToGhostLayer();
  if (parts.swap) parts.swap->SetRenderersToOtherMaterial();
  if (parts.damage) parts.damage->ApplyBodyDamageAllNoVertexColor(&parts.record, ROCKET_BODY_DAMAGE);
  // One sign drives the sideways throw and both spins, so they stay matched: with s = -1 the
  // velocity change is (-3, 25, 0) and the torque (10, 0, -5).
  const float s = Random::Range(0, 2) == 1 ? -1.f : 1.f;
  if (RigidBody* body = parts.vehicle.Rigidbody()) {
    body->AddForce(Vector3(ROCKET_SIDE_SPEED * s, ROCKET_UP_SPEED, 0.f), ForceMode::VelocityChange);
    body->AddTorque(Vector3(-ROCKET_ROLL_SPIN * s, 0.f, ROCKET_YAW_SPIN * s), ForceMode::VelocityChange);
  }
  return true;
}

bool ForceFieldKnockOut(const Parts& parts) {
  if (parts.ghost && parts.ghost->Ghosted()) return false;
  parts.vehicle.Crash(true, {CrashCause::Kind::ForceField});
  if (parts.ghost) parts.ghost->SetToGhostLayer();
  return true;
}

void ForceFieldPush(const Parts& parts, const Vector3& position) {
  if (RigidBody* body = parts.vehicle.Rigidbody())
    body->AddForceAtPosition(FORCE_FIELD_PUSH, position, ForceMode::VelocityChange);
}

void Restore(const Parts& parts) {
  if (parts.ghost) parts.ghost->SetToOriginalLayer();
  if (parts.swap) parts.swap->SetRenderersToBaseMaterial();
  if (parts.damage) {
    parts.damage->TryClearBodyDamage(&parts.record);
    parts.damage->TryClearWheelDamage(&parts.record);
  }
}

void Park(Vehicle& vehicle) {
  if (RigidBody* body = vehicle.Rigidbody()) body->SetDetectCollisions(false);
}

void Unpark(Vehicle& vehicle) {
  if (RigidBody* body = vehicle.Rigidbody()) body->SetDetectCollisions(true);
}

}  // namespace Korvane::VehicleWreck
