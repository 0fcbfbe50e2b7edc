/*
 * Assembles the game scene by passing one GameSceneParts through a chain of builders, each adding
 * to the world and to the shared parts, and registers the scenes under their build indices. The
 * order matters: later steps read what earlier ones left in the parts.
 */
#include "content/scenes/GameScene.h"

#include "content/abilities/AbilityScene.h"
#include "content/camera/CameraScene.h"
#include "content/fx/FxScene.h"
#include "content/records/LevelContent.h"
#include "content/scenes/FlowScenes.h"
#include "content/road/RoadScene.h"
#include "content/scenes/PersistentScene.h"
#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceScene.h"
#include "content/vehicles/VehicleScene.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Content {

void BuildGameScene(World& world, Scene& scene) {
  const GameSceneSettings& settings = GameSceneRecord();
  GameSceneParts parts{world, scene, settings};
  BuildCameraScene(parts);
  BuildInterfaceScene(parts);
  // The level object must exist before the road builder, which adds its module manager to it.
  parts.level = world.CreateObject("Level");
  BuildVehiclesScene(parts);
  BuildRoadScene(parts);
  BuildAbilityScene(parts);
  BuildFxScene(parts);
  // The run loop goes last, so it finds every collaborator on the level object.
  auto* manager = parts.level->AddComponent<Management::LevelManager>();
  // Copied only now because the parts begin with just the world, scene and settings.
  manager->sfxSource = parts.sfxSource;
  manager->helicopter = parts.rig;
  manager->levelUI = parts.levelUI;
  manager->mainTrafficSpawnOffset = settings.mainTrafficSpawnOffset;
  manager->mainTrafficSpawnOffsetEnd = settings.mainTrafficSpawnOffsetEnd;
  manager->roadGenerateOffset = settings.roadGenerateOffset;
  parts.manager = manager;
  // Wiring comes after parts.manager is set, so the interface can be joined to the run loop.
  WireInterfaceScene(parts);
}

void RegisterGameScenes(World& world) {
  world.RegisterScene(Management::SceneLoadManager::PERSISTENT_SCENE, "Persistent", BuildPersistentScene);
  world.RegisterScene(Management::SceneLoadManager::GAME_SCENE, "Game", BuildGameScene);
  RegisterFlowScenes(world);
}

}  // namespace Korvane::Content
