/*
 * Loads the saved game when the object is created, hands it to the tasks and the audio, and writes
 * it back on request. Whatever the outcome of the read, a load ends with a usable game in memory.
 * What the load learned about the file is kept in keepFileAsideBeforeSave, which decides whether
 * the next save must first move the old file away.
 */
#include "game/services/GlobalGameInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Files.h"
#include "game/fx/SoundManager.h"
#include "game/level/Level.h"
#include "game/progression/TaskManager.h"
#include "game/savedata/SaveFile.h"

namespace Korvane::Management {

void GlobalGameInfo::OnCreate() {
  // The file path is built from the folder path, and the load uses both, so these three steps must
  // keep their order.
  saveFolderPath = Platform::JoinPath(Platform::PersistentDataPath(), kSaveFolderName);
  gameDataPath = Platform::JoinPath(saveFolderPath, kGameDataFileName);
  LoadGameData();
}

void GlobalGameInfo::OnStart() {
  if (audioManager && gameData) audioManager->SetSoundSettings(gameData->SoundSettings());
}

void GlobalGameInfo::OnDestroy() {
  if (taskManager) taskManager->UnlinkAll();
}

void GlobalGameInfo::LoadGameData() {
  std::string error;
  // Only a warning, since a game can still start without the folder; SaveGameData tries again and
  // fails if it must.
  if (!Platform::CreateDirectories(saveFolderPath, &error)) Log::Warning(error);
  Data::SaveFileLoad load = Data::LoadGameDataFile(gameDataPath);
  switch (load.status) {
    case Data::SaveFileLoad::Status::Loaded:
      gameData = std::move(load.data);
      keepFileAsideBeforeSave = false;
      for (const std::string& repair : load.repairs) Log::Warning("Saved game repaired: " + repair);
      break;
    case Data::SaveFileLoad::Status::Missing:
      gameData = std::make_unique<Data::GameData>();
      keepFileAsideBeforeSave = false;
      break;
    case Data::SaveFileLoad::Status::Unreadable:
      gameData = std::make_unique<Data::GameData>();
      keepFileAsideBeforeSave = true;
      Log::Error("Failed to load game data.");
      Log::Warning(load.reason + " (the file is kept and a fresh game starts)");
      break;
  }
  // Each case above has set gameData, so it can be dereferenced here.
  if (taskManager) taskManager->LoadOrSelectTasks(*gameData);
  // Changes the game in memory only; the full amounts reach the file with the next save.
  if (maxCashAndGold) {
    gameData->SetMoney(Data::GameData::MAX_CASH);
    gameData->SetGold(Data::GameData::MAX_GOLD);
  }
}

bool GlobalGameInfo::SaveGameData() {
  auto fail = [](const std::string& reason) {
    Log::Error("Failed to save game data.");
    Log::Warning(reason);
    return false;
  };
  // Saving before any load would replace the player's file with a fresh game.
  if (!gameData) return fail("no saved game was loaded");
  std::string error;
  if (!Platform::CreateDirectories(saveFolderPath, &error)) return fail(error);
  if (keepFileAsideBeforeSave && Platform::PathExists(gameDataPath)) {
    std::string kept = Platform::MoveAside(gameDataPath, "unreadable", &error);
    if (kept.empty()) return fail("the unreadable saved game could not be kept aside, so it stays: " + error);
    Log::Info("The unreadable saved game was kept as " + kept);
  }
  // Reached only when no unreadable file is left at the path. A failed move returns earlier with
  // the flag still set, so the next save tries the move again.
  keepFileAsideBeforeSave = false;
  if (!Data::SaveGameDataFile(*gameData, gameDataPath, &error)) return fail(error);
  return true;
}

void GlobalGameInfo::SetLevel(Level* level) {
  selectedLevel = level;
  // A null level clears the selection but leaves the saved level id as it was.
  if (level && gameData) gameData->SetCurrentLevelId(*level);
}

}  // namespace Korvane::Management
