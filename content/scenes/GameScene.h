// The game's scenes as the player sees them, each built in one place: the persistent scene (build
// index 0) and the game scene (build index 3). Each builder calls one build function per subsystem,
// each in its subsystem's content folder, in a fixed order; a subsystem adds to a scene in its own
// function, not here.
#pragma once

namespace Korvane {
class World;
class Scene;
}  // namespace Korvane

namespace Korvane::Content {

// The saved game, the scene loader with its fade, then effects and interface.
void BuildPersistentScene(World& world, Scene& scene);
// Camera, interface, then the level object with vehicles, road, abilities and effects, and the run
// loop last.
void BuildGameScene(World& world, Scene& scene);
// Both under their build indices.
void RegisterGameScenes(World& world);

}  // namespace Korvane::Content
