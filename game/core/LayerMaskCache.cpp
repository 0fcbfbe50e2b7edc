/*
 * Looks up the game's physics layers by name once, on the first Get, and keeps the masks and
 * indices. The layer names must be registered before that call, because the table is never
 * rebuilt.
 */
#include "game/core/LayerMaskCache.h"

#include "engine/physics/Physics.h"

namespace Korvane {

int LayerMaskCache::LayerOrDefault(const char* name) {
  const int layer = Physics::NameToLayer(name);
  // A negative index means the name is unknown; the default layer stands in, so the result can be
  // used as a layer.
  return layer >= 0 ? layer : Physics::DEFAULT_LAYER;
}

const LayerMaskCache::Table& LayerMaskCache::Get() {
  static const Table table = [] {
    Table t{};
    t.playerMask = Physics::MaskOf("Player");
    t.vehicleMask = Physics::MaskOf("Vehicle");
    t.obstacleMask = Physics::MaskOf("Obstacle");
    t.obstacleGhostMask = Physics::MaskOf("ObstacleGhost");
    t.floorMask = Physics::MaskOf("Floor");
    t.projectile = Physics::MaskOf("Projectile");
    t.playerLayer = Physics::NameToLayer("Player");
    t.vehicleLayer = Physics::NameToLayer("Vehicle");
    t.floorLayer = Physics::NameToLayer("Floor");
    t.obstacleLayer = Physics::NameToLayer("Obstacle");
    t.backgroundHighLayer = Physics::NameToLayer("BackgroundHigh");
    t.backgroundLowLayer = Physics::NameToLayer("BackgroundLow");
    t.obstacleGhostLayer = Physics::NameToLayer("ObstacleGhost");
    t.pickupLayer = Physics::NameToLayer("Pickup");
    t.particleLayer = Physics::NameToLayer("Particles");
    t.blobShadowLayer = Physics::NameToLayer("BlobShadows");
    t.projectileLayer = Physics::NameToLayer("Projectile");
    // Combined from the masks above, so it has to come after them.
    t.laneClearForSpawnMask = t.vehicleMask | t.obstacleMask | t.obstacleGhostMask;
    return t;
  }();
  return table;
}

}  // namespace Korvane
