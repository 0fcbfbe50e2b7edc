/*
 * Passes the list of levels to the saved game and makes its first entry the selected level.
 * Everything goes through GlobalInfo(), and nothing happens when that is missing.
 */
#include "game/services/LevelSelection.h"

#include "game/level/Level.h"
#include "game/savedata/GameData.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane::Management {
namespace {
void RegisterLevels(const std::vector<Level*>& levels) {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  if (!info || !info->GameData()) return;
  // A vector of Level* does not convert to one of const Level*, so the pointers are copied.
  std::vector<const Level*> list(levels.begin(), levels.end());
  info->GameData()->AddNewLevelData(list);
}
}  // namespace

void SelectFirstLevel(const std::vector<Level*>& levels) {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  if (!info || !info->GameData() || levels.empty()) return;
  // Registered first, so the level's record is there before its id is stored as current.
  RegisterLevels(levels);
  info->SetLevel(levels.front());
}

void LevelSelection::OnStart() {
  if (!levels.empty()) RegisterLevels(levels);
}

void LevelSelection::SelectLevel() {
  GlobalGameInfo* info = GameManager::GlobalInfo();
  if (info && !levels.empty()) info->SetLevel(levels.front());
}

}  // namespace Korvane::Management
