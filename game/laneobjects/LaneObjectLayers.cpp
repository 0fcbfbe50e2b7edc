#include "game/laneobjects/LaneObjectLayers.h"

#include "engine/physics/Physics.h"

namespace Korvane::LaneObjectLayers {

void Apply() {
  const int ghost = Physics::NameToLayer("ObstacleGhost");
  const int pickup = Physics::NameToLayer("Pickup");
  const int player = Physics::NameToLayer("Player");
  const int floor = Physics::NameToLayer("Floor");
  if (ghost >= 0)
    for (const char* name : {"Player", "Vehicle", "Obstacle", "Pickup", "Projectile"}) {
      const int other = Physics::NameToLayer(name);
      if (other >= 0) Physics::IgnoreLayerCollision(ghost, other, true);
    }
  if (ghost >= 0 && floor >= 0) Physics::IgnoreLayerCollision(ghost, floor, false);
  if (pickup >= 0)
    for (int layer = 0; layer < Physics::LAYER_COUNT; ++layer)
      Physics::IgnoreLayerCollision(pickup, layer, layer != player);
}

}  // namespace Korvane::LaneObjectLayers
