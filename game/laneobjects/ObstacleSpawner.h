// Carried by a traffic vehicle with a loose load, on a child object where boxes fall from: while
// its carrier cruises ahead of the player in the player's direction, it drops a box at a steady
// rate; the boxes tumble off and slide back along the road, and are recycled once they are behind
// the camera or broken. Each spawner keeps its own small pool of boxes, made when it starts.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {

class Camera;
class Obstacle;
class PlayerVehicle;
class TrafficVehicle;
class Template;

class ObstacleSpawner : public Component {
 public:
  static constexpr float BOX_SPEED = 15.f;      // m/s back along the road
  static constexpr float BOX_MAX_RISE = 10.f;   // m/s upwards at most
  static constexpr float RECYCLE_BEHIND = 5.f;  // metres behind the camera
  static constexpr float DROP_SPREAD = 0.25f;   // metres either side
  inline static const Vector3 TUMBLE_X{-2.f, 0.f, 0.f};
  inline static const Vector3 TUMBLE_Y{0.f, 2.f, 0.f};
  inline static const Vector3 PARK_POSITION{0.f, 0.f, -50.f};

  // Authored.
  const Korvane::Template* obstacleTemplate = nullptr;  // the box to drop
  float dropRate = 2.5f;                                // seconds between two drops
  int poolSize = 3;
  TrafficVehicle* vehicleParent = nullptr;  // the carrier
  PlayerVehicle* player = nullptr;          // found when the spawner starts, if not set
  Camera* gameCamera = nullptr;             // the main camera, found at the carrier's spawn

  const std::vector<Obstacle*>& ObstaclePool() const { return obstaclePool; }
  // The drop routine was started since the carrier last spawned (it may have ended since).
  bool RoutineSet() const { return static_cast<bool>(routine); }
  // The first box of the pool, in pool order, that is not in use; null when all are out.
  Obstacle* GetInactive() const;
  // Whether the carrier drives as the drop needs: at its level's traffic speed, not braking.
  bool CarrierCruising() const;
  int DropCount() const { return dropCount; }

  void OnStart() override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  void VehicleParent_OnVehicleSpawn();
  void VehicleParent_OnVehicleDespawn();
  Routine DropRoutine();
  bool PlayerCrashed() const;

  std::vector<Obstacle*> obstaclePool;
  RoutineHandle routine;
  int spawnToken = 0, despawnToken = 0;
  TrafficVehicle* subscribedTo = nullptr;
  int dropCount = 0;
};

}  // namespace Korvane
