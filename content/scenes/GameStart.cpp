/*
 * Takes the program to its first scene in one fixed sequence: content comes first, so that a
 * failure stops before any scene is registered, then the persistent scene is loaded at once,
 * because the scene loader is fetched from the game manager further down.
 */
#include "content/scenes/GameStart.h"

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "game/services/GameManager.h"
#include "game/services/LevelSelection.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Content {

using Management::SceneLoadManager;

bool StartGame(World& world, std::string& error, int firstScene) {
  static_assert(FIRST_SCENE_MAIN_MENU == SceneLoadManager::MAIN_MENU_SCENE);
  if (!LoadGameContent(error)) return false;
  RegisterGameScenes(world);
  world.LoadSceneNow(SceneLoadManager::PERSISTENT_SCENE);
  Management::SelectFirstLevel(PlayableLevels());
  SelectPlayableVehicle();
  if (firstScene == SceneLoadManager::MAIN_MENU_SCENE) {
    // The loader opens it behind its fade when first enabled.
    if (SceneLoadManager* loader = Management::GameManager::SceneLoadManager()) loader->loadMainMenuAtStart = true;
    return true;
  }
  // Only the game scene has a road, and its road bends.
  const bool bend = firstScene == SceneLoadManager::GAME_SCENE;
  // The two keywords are switched as a pair, so a bend state left by an earlier choice cannot stay
  // on beside the new one.
  Shader::EnableKeyword(bend ? "WORLD_BEND_ON" : "WORLD_BEND_OFF");
  Shader::DisableKeyword(bend ? "WORLD_BEND_OFF" : "WORLD_BEND_ON");
  world.LoadSceneAsync(firstScene);
  return true;
}

}  // namespace Korvane::Content
