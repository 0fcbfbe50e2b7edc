#include "content/scenes/GameStart.h"

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "game/services/LevelSelection.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Content {

bool StartGame(World& world, std::string& error, int firstScene) {
  if (!LoadGameContent(error)) return false;
  RegisterGameScenes(world);
  world.LoadSceneNow(Management::SceneLoadManager::PERSISTENT_SCENE);
  Management::SelectFirstLevel(PlayableLevels());
  SelectPlayableVehicle();
  // The game scene is the only scene with a road, and its road bends.
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::DisableKeyword("WORLD_BEND_OFF");
  world.LoadSceneAsync(firstScene >= 0 ? firstScene : Management::SceneLoadManager::GAME_SCENE);
  return true;
}

}  // namespace Korvane::Content
