// The scenes built in code: the persistent scene (build index 0) with the global game info and the
// scene loader, and the game scene (build index 3) with the level run and its collaborators.
#pragma once
#include <vector>

namespace Korvane {
class World;
class Scene;
class Level;
}  // namespace Korvane

namespace Korvane::Management {

// Scene settings of the game scene's level object.
struct GameSceneSettings {
  float mainTrafficSpawnOffset = 180.f;    // ahead of the camera rig, into the fog
  float mainTrafficSpawnOffsetEnd = -15.f;  // behind the rig, out of view
  // The road left behind is taken away once its end is 10 m behind the rig: out of view.
  float roadGenerateOffset = 5.f;
};

void BuildPersistentScene(World& world, Scene& scene);
void BuildGameScene(World& world, Scene& scene);
// Registers both under their build indices.
void RegisterGameScenes(World& world);

// What level selection does: every listed level gets its saved record (records of levels no longer
// listed go), and the first becomes the selected level. Needs the persistent scene.
void SelectFirstLevel(const std::vector<Level*>& levels);

}  // namespace Korvane::Management
