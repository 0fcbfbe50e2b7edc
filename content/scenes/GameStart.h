// The game's start-up, the same for every app: the content is read and checked, the scenes are
// registered, the persistent scene is loaded, the first level and the playable vehicle are
// selected, the world bend is switched on, and the game scene is asked for (it loads at the next
// frame). The apps keep only what is theirs: a window and frame pacing, or the headless runner.
#pragma once
#include <string>

namespace Korvane {
class World;
}

namespace Korvane::Content {

// False, with the reason in `error`, when the content is broken; nothing is loaded then. `firstScene`
// is the scene asked for after the persistent one (the game scene unless told otherwise).
bool StartGame(World& world, std::string& error, int firstScene = -1);

}  // namespace Korvane::Content
