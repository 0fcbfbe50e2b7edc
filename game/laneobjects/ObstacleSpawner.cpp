/*
 * Drops boxes from a carrier vehicle out of a pool filled once at start. The carrier's spawn event
 * starts a routine that activates one box per interval while the carrier cruises and the player
 * has not crashed. The fixed step slides active boxes towards negative z and deactivates those far
 * enough behind the camera, which frees them for another drop. The carrier's despawn stops the
 * routine and parks the whole pool.
 */
#include "game/laneobjects/ObstacleSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/laneobjects/Obstacle.h"
#include "game/road/Lane.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"

namespace Korvane {

void ObstacleSpawner::OnStart() {
  if (vehicleParent) {
    // Kept apart from vehicleParent so that OnDestroy gives the tokens back to the vehicle that
    // issued them.
    subscribedTo = vehicleParent;
    spawnToken = vehicleParent->OnVehicleSpawnEvent.Add(this, &ObstacleSpawner::VehicleParent_OnVehicleSpawn);
    despawnToken = vehicleParent->OnVehicleDespawnEvent.Add(this, &ObstacleSpawner::VehicleParent_OnVehicleDespawn);
  }
  if (!player) player = GetWorld().FindObjectOfType<PlayerVehicle>();
  std::vector<Collider*> carrierColliders;
  if (vehicleParent) vehicleParent->Object().GetComponentsInChildren<Collider>(carrierColliders, true);
  if (!obstacleTemplate) return;
  obstaclePool.reserve(static_cast<size_t>(std::max(0, poolSize)));
  for (int i = 0; i < poolSize; ++i) {
    SceneObject* copy = GetWorld().Instantiate(*obstacleTemplate);
    Obstacle* box = copy ? copy->GetComponent<Obstacle>() : nullptr;
    if (!box) continue;
    box->SetIgnoreColliders(carrierColliders);
    copy->SetPosition(PARK_POSITION);
    obstaclePool.push_back(box);
  }
  // The physics world takes the boxes in once now, before any step can meet them, so the first drop
  // does not build their bodies in the middle of a run.
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->SyncPending();
  for (Obstacle* box : obstaclePool) box->Object().SetActive(false);
}

void ObstacleSpawner::OnDestroy() {
  if (!subscribedTo) return;
  subscribedTo->OnVehicleSpawnEvent.Remove(spawnToken);
  subscribedTo->OnVehicleDespawnEvent.Remove(despawnToken);
  subscribedTo = nullptr;
}

Obstacle* ObstacleSpawner::GetInactive() const {
  for (Obstacle* box : obstaclePool)
    if (!box->Object().ActiveSelf()) return box;
  return nullptr;
}

bool ObstacleSpawner::CarrierCruising() const {
  if (!vehicleParent || vehicleParent->Crashed() || vehicleParent->driveState != DriveState::Drive) return false;
  // The speeds must match exactly: a single frame of braking ends the drop routine, and only
  // another carrier spawn starts one.
  return vehicleParent->Speed() == vehicleParent->TargetSpeed() && vehicleParent->TargetSpeed() > 0;
}

// Without a player (a scene that has none) nobody has crashed.
bool ObstacleSpawner::PlayerCrashed() const { return player && player->Crashed(); }

void ObstacleSpawner::VehicleParent_OnVehicleSpawn() {
  if (!gameCamera) gameCamera = Camera::Main();
  const Lane* lane = vehicleParent ? vehicleParent->Lane() : nullptr;
  if (!lane || lane->Crossing() || vehicleParent->DriveDirection() != Flow::Positive || routine) return;
  routine = StartRoutine(DropRoutine());
}

void ObstacleSpawner::VehicleParent_OnVehicleDespawn() {
  if (routine) StopRoutine(routine);
  routine = {};
  for (Obstacle* box : obstaclePool) {
    if (RigidBody* body = box->Rigidbody()) {
      body->Sleep();
      body->SetVelocity(Vector3(0));
    }
    box->Object().SetPosition(PARK_POSITION);
    box->Object().SetActive(false);
  }
}

Routine ObstacleSpawner::DropRoutine() {
  float t = 0;
  while (!PlayerCrashed() && CarrierCruising()) {
    // Time beyond the interval is dropped: with dropRate 2, t at 1.9 and a 0.5 s frame, t becomes
    // 2, one box falls and counting restarts from 0.
    t = std::clamp(t + Time::DeltaTime(), 0.f, dropRate);
    if (t >= dropRate) {
      // Reset even when no box is free, so the next attempt waits a full interval.
      t = 0;
      if (Obstacle* box = GetInactive()) {
        SceneObject& o = box->Object();
        o.SetPositionAndRotation(Object().Position() + Vector3(Random::Range(-DROP_SPREAD, DROP_SPREAD), 0, 0),
                                 Object().Rotation());
        o.SetActive(true);
        // A reused box may still hold motion from its last drop, so it is cleared before the
        // tumbling impulses.
        if (RigidBody* body = box->Rigidbody()) {
          body->SetVelocity(Vector3(0));
          body->SetAngularVelocity(Vector3(0));
          body->WakeUp();
          body->AddTorque(TUMBLE_X, ForceMode::Impulse);
          body->AddTorque(TUMBLE_Y, ForceMode::Impulse);
        }
        ++dropCount;
      }
    }
    co_await NextFrame();
  }
}

void ObstacleSpawner::OnFixedStep() {
  const float cameraZ = gameCamera ? gameCamera->Object().Position().z : 0.f;
  for (Obstacle* box : obstaclePool) {
    SceneObject& o = box->Object();
    if (!o.ActiveSelf()) continue;
    if (RigidBody* body = box->Rigidbody()) {
      const Vector3 v = body->Velocity();
      // Sideways motion is removed, falling is untouched and rising is capped. With a BOX_SPEED of
      // 10, a box at z speed 4 goes to -6, then to -10 on the next step, and gets no faster.
      body->SetVelocity(Vector3(0, std::min(v.y, BOX_MAX_RISE), std::max(v.z - BOX_SPEED, -BOX_SPEED)));
    }
    // Without a camera (a scene that has none) nothing is behind it.
    if (gameCamera && o.Position().z < cameraZ - RECYCLE_BEHIND) o.SetActive(false);
  }
}

}  // namespace Korvane
