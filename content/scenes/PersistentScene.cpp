/*
 * Creates the saved-game object and the scene loader, records both in one parts struct, and passes
 * that struct to the other subsystems' build functions.
 */
#include "content/scenes/PersistentScene.h"

#include "content/fx/FxScene.h"
#include "content/scenes/FlowScenes.h"
#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceScene.h"
#include "engine/scene/World.h"
#include "game/fx/ScreenFade.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Content {

void BuildPersistentScene(World& world, Scene& scene) {
  PersistentSceneParts parts{world, scene};
  parts.globalInfo = world.CreateObject("GlobalGameInfo")->AddComponent<Management::GlobalGameInfo>();
  SceneObject* loader = world.CreateObject("SceneLoadManager");
  loader->AddComponent<ScreenFade>();
  parts.sceneLoader = loader->AddComponent<Management::SceneLoadManager>();
  // Both pointers in parts are set by now; a build function called any earlier would receive null.
  BuildLoadingScreen(parts);
  BuildFxPersistentScene(parts);
  BuildInterfacePersistentScene(parts);
}

}  // namespace Korvane::Content
