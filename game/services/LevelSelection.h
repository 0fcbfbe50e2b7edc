// What level selection does, for the start-up and the level screens.
#pragma once
#include <vector>

namespace Korvane {
class Level;
}

namespace Korvane::Management {

// Every listed level gets its saved record (records of levels no longer listed go), and the first
// becomes the selected level. Needs the persistent scene.
void SelectFirstLevel(const std::vector<Level*>& levels);

}  // namespace Korvane::Management
