// Owns the vehicles of the game scene: one pool each of traffic, chase vehicles and trains, built
// from the level's spawn records, and the player vehicle of the selected model (created here, driven
// by the run loop). It counts the active vehicles of each pool through their own spawn and despawn
// events, and offers the run loop one chance-driven, capped spawn check per kind of traffic and one
// despawn check per pool. Lanes are chosen at random among those the record allows and that are
// clear. The checks are virtual so the run loop's tests can probe when they are called.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Pool.h"

namespace Korvane {
class Level;
class Junction;
class Railway;
class PlayerVehicle;
class TrafficVehicle;
class ChaseVehicle;
class Train;
class TrafficSpawnInfo;
class ChaseSpawnInfo;
class TrainSpawnInfo;
}  // namespace Korvane

namespace Korvane::Management {

class VehicleManager : public Component {
 public:
  static constexpr int TRAIN_POOL_SIZE = 6;        // trains per train record that does not say
  static constexpr float DESPAWN_ZONE_Y = -10.f;   // vehicles below this fell off the world
  static constexpr float SPAWN_LINE_MARGIN = 1.f;  // main-lane traffic this far past the spawn line leaves

  // Scene settings; also the default pool sizes per traffic and chase record.
  int maxActiveTrafficVehicleCount = 4;
  int maxActiveChaseVehicleCount = 2;
  float minTrafficSpawnSpacing = 25.f;  // half-length of lane around a spawn point that must be clear

  // Builds the pools and the player vehicle; once per level run.
  virtual void Initialize(Level* level);
  Korvane::PlayerVehicle* PlayerVehicle() const { return playerVehicle_; }
  // Absent (null) when the level never needs them.
  Pool<TrafficVehicle>* TrafficPool() const { return trafficPool_.get(); }
  Pool<ChaseVehicle>* ChasePool() const { return chasePool_.get(); }
  Pool<Train>* TrainPool() const { return trainPool_.get(); }
  int ActiveTrafficCount() const { return activeTrafficCount_; }
  int ActiveTrainCount() const { return activeTrainCount_; }
  int ActiveChaseVehicleCount() const { return activeChaseVehicleCount_; }

  // Despawn what has left the playing area; the run loop passes lane 1's spawn and despawn points.
  virtual void DespawnTrafficCheck(const Vector3& spawnPosition, const Vector3& despawnPosition);
  virtual void DespawnChaseCheck(const Vector3& despawnPosition);
  virtual void DespawnTrainsCheck(const Vector3& despawnPosition);
  // Each may spawn one vehicle.
  virtual void SpawnJunctionVehiclesCheck(Junction* junction, Level* level);
  virtual void SpawnChaseVehiclesCheck(Junction* junction, Level* level);
  virtual void SpawnRailwayVehiclesCheck(Railway* railway, Level* level);
  virtual void SpawnTrafficMainsCheck(Level* level);
  // Every vehicle back to its pool, the player's included (a retry).
  virtual void DespawnAllVehicles();

  // Lane choice: a lane number drawn with equal chance among the candidates, or -1 and false.
  //  main lanes    allowed by the record and clear over minTrafficSpawnSpacing
  //  junction      the junction's lanes, allowed and clear
  //  chase         the junction's lanes, allowed and holding no vehicle (no clearance test)
  //  train         the railway's tracks that are allowed
  bool GetSpawnableMainLane(const TrafficSpawnInfo& info, int& lane);
  bool GetSpawnableJunctionLane(Junction& junction, const TrafficSpawnInfo& info, int& lane);
  bool GetSpawnableChaseLane(Junction& junction, const ChaseSpawnInfo& info, int& lane);
  bool GetSpawnableTrainLane(Railway& railway, const TrainSpawnInfo& info, int& lane);

  // The despawn pass of one pool: a vehicle that stays where it is despawned is parked first.
  // Made for the three pooled kinds.
  template <class T>
  static void DespawnVehicles(Pool<T>* pool);

  // Counter handlers, subscribed to every pooled vehicle's spawn and despawn events.
  void OnTrafficVehicleSpawn() { ++activeTrafficCount_; }
  void OnTrafficVehicleDespawn() { --activeTrafficCount_; }
  void OnTrainSpawn() { ++activeTrainCount_; }
  void OnTrainDespawn() { --activeTrainCount_; }
  void OnChaseSpawn() { ++activeChaseVehicleCount_; }
  void OnChaseDespawn() { --activeChaseVehicleCount_; }

  VehicleManager();
  ~VehicleManager() override;
  void OnDestroy() override;

 private:
  void CreatePlayerVehicle();
  void WarmTrafficLooks(const std::vector<TrafficSpawnInfo*>& infos);
  // Draws the chance; true when the check goes on.
  static bool ChancePasses(float chance);

  Korvane::PlayerVehicle* playerVehicle_ = nullptr;
  std::unique_ptr<Pool<TrafficVehicle>> trafficPool_;
  std::unique_ptr<Pool<ChaseVehicle>> chasePool_;
  std::unique_ptr<Pool<Train>> trainPool_;
  int activeTrafficCount_ = 0;
  int activeTrainCount_ = 0;
  int activeChaseVehicleCount_ = 0;
};

}  // namespace Korvane::Management
