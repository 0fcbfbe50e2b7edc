#include "game/services/LevelSelection.h"

#include "game/level/Level.h"
#include "game/savedata/GameData.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane::Management {

void SelectFirstLevel(const std::vector<Level*>& levels) {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  if (!info || !info->GameData() || levels.empty()) return;
  std::vector<const Level*> list(levels.begin(), levels.end());
  info->GameData()->AddNewLevelData(list);
  info->SetLevel(levels.front());
}

}  // namespace Korvane::Management
