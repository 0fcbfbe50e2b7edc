/*
 * Remembers which layer each collider's object was on at creation, then moves them all to the
 * ghost layer and back; switching the colliders on or off is independent of that.
 */
#include "game/laneobjects/GhostColliders.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerMaskCache.h"

namespace Korvane {

void GhostColliders::OnCreate() {
  colliders.clear();
  baseLayers.clear();
  Object().GetComponentsInChildren<Collider>(colliders, true);
  baseLayers.reserve(colliders.size());
  for (Collider* c : colliders) baseLayers.push_back(c->Object().Layer());
}

void GhostColliders::SetToGhostLayer() {
  const int ghostLayer = LayerMaskCache::ObstacleGhostLayer();
  if (ghostLayer >= 0)
    for (Collider* c : colliders) c->Object().SetLayer(ghostLayer);
  ghosted = true;
}

void GhostColliders::SetToOriginalLayer() {
  // Index i pairs a collider with its own recorded layer, so neither list may be reordered or
  // resized alone after creation.
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->Object().SetLayer(baseLayers[i]);
  ghosted = false;
}

void GhostColliders::DisableColliders() {
  for (Collider* c : colliders) c->SetEnabled(false);
}

void GhostColliders::EnableColliders() {
  for (Collider* c : colliders) c->SetEnabled(true);
}

}  // namespace Korvane
