// What the scene builders hand to each subsystem's build function: the scene being built, its
// settings, and the objects that subsystems wire to one another. Each subsystem's function adds
// its own objects and components and fills in the pointers it owns; the builder calls them in a
// fixed order (see GameScene.cpp) and wires the run loop last.
#pragma once
#include "content/scenes/GameSceneSettings.h"

namespace Korvane {
class World;
class Scene;
class SceneObject;
class AudioSource;
class Helicopter;
class LevelMainUI;
namespace Management {
class LevelManager;
class GlobalGameInfo;
class SceneLoadManager;
}  // namespace Management
}  // namespace Korvane

namespace Korvane::Content {

struct GameSceneParts {
  World& world;
  Scene& scene;
  const GameSceneSettings& settings;
  Helicopter* rig = nullptr;        // the camera rig (camera)
  LevelMainUI* levelUI = nullptr;   // the level's interface (interface)
  SceneObject* level = nullptr;     // the level object every run-time manager sits on (the builder)
  AudioSource* sfxSource = nullptr; // pickup sounds (effects)
  Management::LevelManager* manager = nullptr;  // the run loop, added last (the builder)
};

struct PersistentSceneParts {
  World& world;
  Scene& scene;
  Management::GlobalGameInfo* globalInfo = nullptr;      // the saved game (the builder)
  Management::SceneLoadManager* sceneLoader = nullptr;   // scene changes and the fade (the builder)
};

}  // namespace Korvane::Content
