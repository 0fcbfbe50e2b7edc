#include "game/laneobjects/LaneObjectLayers.h"

#include "engine/physics/Physics.h"
#include "game/core/LayerMaskCache.h"

namespace Korvane::LaneObjectLayers {

void Apply() {
  const int ghost = LayerMaskCache::ObstacleGhostLayer();
  const int pickup = LayerMaskCache::PickupLayer();
  const int player = LayerMaskCache::PlayerLayer();
  const int floor = LayerMaskCache::FloorLayer();
  if (ghost >= 0)
    for (int other : {player, LayerMaskCache::VehicleLayer(), LayerMaskCache::ObstacleLayer(), pickup,
                      LayerMaskCache::ProjectileLayer()})
      if (other >= 0) Physics::IgnoreLayerCollision(ghost, other, true);
  if (ghost >= 0 && floor >= 0) Physics::IgnoreLayerCollision(ghost, floor, false);
  // Everything that hears contacts returns on the floor, and a kinematic car gets no push from it, so
  // the road's ground makes no points under driven cars; a crashed (dynamic) one lands on it as usual.
  if (floor >= 0) Physics::SetQuietForKinematics(floor);
  if (pickup >= 0)
    for (int layer = 0; layer < Physics::LAYER_COUNT; ++layer)
      Physics::IgnoreLayerCollision(pickup, layer, layer != player);
}

}  // namespace Korvane::LaneObjectLayers
