// Owns the vehicles of the game scene: traffic, chase vehicles and trains from pools, and the
// player vehicle. Stand-in: makes a bare player vehicle; the checks do nothing yet. The checks
// are virtual so the run loop's tests can probe when they are called.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {
class Level;
class Junction;
class Railway;
class PlayerVehicle;
}  // namespace Korvane

namespace Korvane::Management {

class VehicleManager : public Component {
 public:
  // Builds the pools and the player vehicle; once per level run.
  virtual void Initialize(Level* level);
  Korvane::PlayerVehicle* PlayerVehicle() const { return playerVehicle_; }

  virtual void DespawnTrafficCheck(const Vector3& /*spawnPosition*/, const Vector3& /*despawnPosition*/) {}
  virtual void DespawnChaseCheck(const Vector3& /*despawnPosition*/) {}
  virtual void DespawnTrainsCheck(const Vector3& /*despawnPosition*/) {}
  virtual void SpawnJunctionVehiclesCheck(Junction* /*junction*/, Level* /*level*/) {}
  virtual void SpawnChaseVehiclesCheck(Junction* /*junction*/, Level* /*level*/) {}
  virtual void SpawnRailwayVehiclesCheck(Railway* /*railway*/, Level* /*level*/) {}
  virtual void SpawnTrafficMainsCheck(Level* /*level*/) {}
  virtual void DespawnAllVehicles() {}

 private:
  Korvane::PlayerVehicle* playerVehicle_ = nullptr;
};

}  // namespace Korvane::Management
