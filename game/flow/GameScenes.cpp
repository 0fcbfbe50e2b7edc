/*
 * Assembles scene objects in code and registers the two builders with the world under their build
 * indices. The persistent builder makes what has to outlast a single level run. The game builder
 * hangs the level's components on one object, because LevelManager looks for its collaborators
 * there, and hands it the rest by pointer. SelectFirstLevel links the two scenes: it stores the
 * selection in GlobalGameInfo, where LevelManager reads it when it starts.
 */
#include "game/flow/GameScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalGameInfo.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneLoadManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/RuntimeLightmapManager.h"
#include "game/fx/ScreenFade.h"
#include "game/fx/SoundManager.h"
#include "game/level/Level.h"
#include "game/road/ModuleManager.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Management {

namespace {
// The game's one sound manager, an asset record that lives as long as the process.
Korvane::SoundManager& GameSoundManager() {
  // Built on the first call and the same object on later ones, so the pointer kept in
  // GlobalGameInfo stays valid across scene changes.
  static Korvane::SoundManager manager;
  return manager;
}
}  // namespace

void BuildPersistentScene(World& world, Scene& /*scene*/) {
  SceneObject* info = world.CreateObject("GlobalGameInfo");
  auto* global = info->AddComponent<GlobalGameInfo>();
  global->audioManager = &GameSoundManager();
  SceneObject* loader = world.CreateObject("SceneLoadManager");
  loader->AddComponent<ScreenFade>();
  loader->AddComponent<SceneLoadManager>();
  // Persistent, so every scene pauses and saves when the application goes to the background.
  PauseUI::Build(world);
}

void BuildGameScene(World& world, Scene& /*scene*/) {
  const GameSceneSettings settings;
  SceneObject* rig = world.CreateObject("Helicopter");
  auto* helicopter = rig->AddComponent<Helicopter>();
  SceneObject* ui = world.CreateObject("LevelMainUI");
  auto* levelUI = ui->AddComponent<LevelMainUI>();
  SceneObject* level = world.CreateObject("Level");
  level->AddComponent<PlayerControls>();
  level->AddComponent<ModuleManager>();
  level->AddComponent<VehicleManager>();
  level->AddComponent<AbilityManager>();
  level->AddComponent<ParticlesManager>();
  level->AddComponent<RuntimeLightmapManager>();
  auto* sfx = level->AddComponent<AudioSource>();
  sfx->SetOutputGroup(AudioGroup::SFX);
  auto* manager = level->AddComponent<LevelManager>();
  manager->sfxSource = sfx;
  // The rig and the UI sit on objects of their own, where the manager's GetComponent calls on the
  // level object would not find them.
  manager->helicopter = helicopter;
  manager->levelUI = levelUI;
  manager->mainTrafficSpawnOffset = settings.mainTrafficSpawnOffset;
  manager->mainTrafficSpawnOffsetEnd = settings.mainTrafficSpawnOffsetEnd;
  manager->roadGenerateOffset = settings.roadGenerateOffset;
}

void RegisterGameScenes(World& world) {
  world.RegisterScene(SceneLoadManager::PERSISTENT_SCENE, "Persistent", BuildPersistentScene);
  world.RegisterScene(SceneLoadManager::GAME_SCENE, "Game", BuildGameScene);
}

void SelectFirstLevel(const std::vector<Level*>& levels) {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  // The empty test also protects levels.front() below, which is undefined on an empty vector.
  if (!info || !info->GameData() || levels.empty()) return;
  // A vector of Level* does not convert to a vector of const Level*, so the pointers are copied
  // one by one.
  std::vector<const Level*> list(levels.begin(), levels.end());
  info->GameData()->AddNewLevelData(list);
  info->SetLevel(levels.front());
}

}  // namespace Korvane::Management
