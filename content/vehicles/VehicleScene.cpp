/*
 * Adds two components to the level object and fills in their camera and traffic limits from the
 * scene parts, reading the rig as it stands, so the rig has to be in place beforehand.
 */
#include "content/vehicles/VehicleScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Content {

void BuildVehiclesScene(GameSceneParts& parts) {
  auto* controls = parts.level->AddComponent<PlayerControls>();
  // A scene without a rig leaves the controls' camera untouched.
  if (parts.rig) controls->gameCamera = parts.rig->gameCamera;
  auto* vehicles = parts.level->AddComponent<Management::VehicleManager>();
  vehicles->maxActiveTrafficVehicleCount = parts.settings.maxActiveTraffic;
  vehicles->maxActiveChaseVehicleCount = parts.settings.maxActiveChase;
  vehicles->minTrafficSpawnSpacing = parts.settings.minTrafficSpawnSpacing;
}

}  // namespace Korvane::Content
