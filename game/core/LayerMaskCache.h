// Physics layer numbers and masks the game asks for by name, looked up once per process on first
// use (after the layer table is set up), so no frame looks a layer up by its name.
#pragma once
#include <cstdint>

namespace Korvane {

class LayerMaskCache {
 public:
  static uint32_t PlayerMask() { return Get().playerMask; }
  static uint32_t VehicleMask() { return Get().vehicleMask; }
  static uint32_t ObstacleMask() { return Get().obstacleMask; }
  static uint32_t ObstacleGhostMask() { return Get().obstacleGhostMask; }
  static uint32_t FloorMask() { return Get().floorMask; }
  static uint32_t Projectile() { return Get().projectile; }
  static int PlayerLayer() { return Get().playerLayer; }
  static int VehicleLayer() { return Get().vehicleLayer; }
  static int FloorLayer() { return Get().floorLayer; }
  static int ObstacleLayer() { return Get().obstacleLayer; }
  static int BackgroundHighLayer() { return Get().backgroundHighLayer; }
  static int BackgroundLowLayer() { return Get().backgroundLowLayer; }
  static int ObstacleGhostLayer() { return Get().obstacleGhostLayer; }
  static int PickupLayer() { return Get().pickupLayer; }
  static int ParticleLayer() { return Get().particleLayer; }
  static int BlobShadowLayer() { return Get().blobShadowLayer; }
  static int ProjectileLayer() { return Get().projectileLayer; }
  // Lanes are clear for a spawn when nothing of these lies on them.
  static uint32_t LaneClearForSpawnMask() { return Get().laneClearForSpawnMask; }

  // The layer of that name, or Default (0) when the table has none of that name.
  static int LayerOrDefault(const char* name);

 private:
  struct Table {
    uint32_t playerMask, vehicleMask, obstacleMask, obstacleGhostMask, floorMask, projectile;
    int playerLayer, vehicleLayer, floorLayer, obstacleLayer, backgroundHighLayer, backgroundLowLayer,
        obstacleGhostLayer, pickupLayer, particleLayer, blobShadowLayer, projectileLayer;
    uint32_t laneClearForSpawnMask;
  };
  static const Table& Get();
};

}  // namespace Korvane
