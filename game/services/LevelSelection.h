// Level selection: the playable levels registered in the saved game, and the level to play chosen.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {
class Level;
}

namespace Korvane::Management {

// Every listed level gets its saved record (records of levels no longer listed go), and the first
// becomes the selected level. Needs the persistent scene.
void SelectFirstLevel(const std::vector<Level*>& levels);

// On a scene object of the garage: registers `levels` in the saved game when first enabled, so the
// run always finds the record of the selected level; `SelectLevel()` is the level choice.
class LevelSelection : public Component {
 public:
  std::vector<Level*> levels;  // scene setting: the playable levels, the first is the one played

  void OnStart() override;
  // The first listed level becomes the selected level; only the first is ever selected.
  void SelectLevel();
};

}  // namespace Korvane::Management
