// The scenes a player moves through before and after a run: the main menu (build index 1) and the
// garage (build index 2), and the persistent scene's loading screen. The game scene is in GameScene.h.
#pragma once

namespace Korvane {
class World;
class Scene;
}  // namespace Korvane

namespace Korvane::Content {

struct PersistentSceneParts;

// The title over a calm stretch of road, the play button (to the garage) and the quit question.
void BuildMainMenuScene(World& world, Scene& scene);
// The level selection, then the garage itself.
void BuildGarageFlowScene(World& world, Scene& scene);
// Scenes 1 and 2 under their build indices.
void RegisterFlowScenes(World& world);
// The loading screen (a dark panel with a spinning ring) and the shader sets warmed per scene.
void BuildLoadingScreen(PersistentSceneParts& parts);

}  // namespace Korvane::Content
