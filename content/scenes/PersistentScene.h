// The persistent scene (build index 0), loaded first and never unloaded: the saved game and the
// scene loader with its fade (built here), then each subsystem's part in its own function.
#pragma once

namespace Korvane {
class World;
class Scene;
}  // namespace Korvane

namespace Korvane::Content {

// The saved game, the scene loader with its fade, then effects and interface.
void BuildPersistentScene(World& world, Scene& scene);

}  // namespace Korvane::Content
