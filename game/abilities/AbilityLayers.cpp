/*
 * Finds or names the shield's layer, then writes the collision pairs for the shield and the
 * rockets into the physics matrix.
 */
#include "game/abilities/AbilityLayers.h"

#include "engine/physics/Physics.h"
#include "game/core/LayerMaskCache.h"

namespace Korvane::AbilityLayers {

int ForceFieldLayer() {
  int layer = Physics::NameToLayer(FORCE_FIELD_LAYER_NAME);
  // The number is claimed only while it has no name, so another layer's name is not overwritten;
  // failing that, the default layer is used.
  if (layer < 0 && Physics::LayerToName(FORCE_FIELD_LAYER_NUMBER).empty()) {
    Physics::SetLayerName(FORCE_FIELD_LAYER_NUMBER, FORCE_FIELD_LAYER_NAME);
    layer = FORCE_FIELD_LAYER_NUMBER;
  }
  return layer >= 0 ? layer : Physics::DEFAULT_LAYER;
}

void Apply() {
  const int projectile = LayerMaskCache::ProjectileLayer();
  const int field = ForceFieldLayer();
  const int vehicle = LayerMaskCache::VehicleLayer();
  const int obstacle = LayerMaskCache::ObstacleLayer();
  // Skipped on the default layer, where these rows would switch off collisions for ordinary
  // objects too.
  if (field != Physics::DEFAULT_LAYER)
    for (int layer = 0; layer < Physics::LAYER_COUNT; ++layer)
      Physics::IgnoreLayerCollision(field, layer, layer != vehicle && layer != obstacle);
  if (projectile >= 0)
    for (int other : {LayerMaskCache::PlayerLayer(), LayerMaskCache::PickupLayer(), projectile,
                      LayerMaskCache::ParticleLayer(), LayerMaskCache::BlobShadowLayer(), field})
      if (other >= 0 && other != Physics::DEFAULT_LAYER) Physics::IgnoreLayerCollision(projectile, other, true);
}

}  // namespace Korvane::AbilityLayers
