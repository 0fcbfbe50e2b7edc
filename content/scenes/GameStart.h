// The game's start-up, the same for every app: the content is read and checked, the scenes are
// registered, the persistent scene is loaded, the first level and the playable vehicle are
// selected, and the first scene is asked for: the main menu (the scene loader opens it behind its
// fade), or for tools another scene, loaded at the next frame with no fade. The apps keep only what
// is theirs: a window and frame pacing, or the headless runner.
#pragma once
#include <string>

namespace Korvane {
class World;
}

namespace Korvane::Content {

inline constexpr int FIRST_SCENE_MAIN_MENU = 1;

// False, with the reason in `error`, when the content is broken; nothing is loaded then.
bool StartGame(World& world, std::string& error, int firstScene = FIRST_SCENE_MAIN_MENU);

}  // namespace Korvane::Content
