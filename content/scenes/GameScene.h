// The game scene (build index 3) as the player sees it, built in one place; the persistent scene
// (build index 0) is built in PersistentScene.cpp. Each builder calls one build function per subsystem,
// each in its subsystem's content folder, in a fixed order; a subsystem adds to a scene in its own
// function, not here.
#pragma once

namespace Korvane {
class World;
class Scene;
}  // namespace Korvane

namespace Korvane::Content {

// Camera, interface, then the level object with vehicles, road, abilities and effects, and the run
// loop last.
void BuildGameScene(World& world, Scene& scene);
// Every scene under its build index.
void RegisterGameScenes(World& world);

}  // namespace Korvane::Content
