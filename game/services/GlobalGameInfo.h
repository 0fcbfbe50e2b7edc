// Process-wide game info on the persistent scene: owns the saved game (read at creation, written on
// request) and carries what passes between scenes: the selected level and vehicle, and the cash and
// gold of the game scene that the garage has not credited yet.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/savedata/GameData.h"

namespace Korvane {
class Level;
class SoundManager;
class TaskManager;
namespace Info {
class VehicleInfo;
}
}  // namespace Korvane

namespace Korvane::Management {

class GlobalGameInfo : public Component {
 public:
  static constexpr const char* kSaveFolderName = "Saves";
  static constexpr const char* kGameDataFileName = "GameData.data";

  // Scene settings.
  bool maxCashAndGold = false;  // testing switch: fill cash and gold after loading
  Korvane::TaskManager* taskManager = nullptr;
  Korvane::SoundManager* audioManager = nullptr;

  // Carried between scenes, never saved.
  int lastLevelCollectedCash = 0;
  int lastLevelCollectedGold = 0;
  int backToGarageAdCounter = 1;

  // Builds the save path under the persistent data folder and loads the saved game.
  void OnCreate() override;
  // The saved game goes with this object: no task may keep a link into it.
  void OnDestroy() override;
  // Applies the saved volumes.
  void OnStart() override;

  // Reads the file, or starts a fresh game when it is missing or unreadable. An unreadable file is
  // kept: the next save first moves it aside instead of replacing it.
  void LoadGameData();
  // Writes the whole saved game atomically. False (with the error logged) when it could not.
  bool SaveGameData();

  Data::GameData* GameData() const { return gameData.get(); }
  Korvane::TaskManager* TaskManager() const { return taskManager; }
  Korvane::SoundManager* SoundManager() const { return audioManager; }
  const std::string& GameDataPath() const { return gameDataPath; }
  const std::string& SaveFolderPath() const { return saveFolderPath; }

  void SetLevel(Level* level);
  Level* GetSelectedLevel() const { return selectedLevel; }
  const Info::VehicleInfo* SelectedVehicle() const { return selectedVehicle; }
  void SetSelectedVehicle(const Info::VehicleInfo* vehicle) { selectedVehicle = vehicle; }

 private:
  std::unique_ptr<Data::GameData> gameData;
  std::string gameDataPath;
  std::string saveFolderPath;
  Level* selectedLevel = nullptr;
  const Info::VehicleInfo* selectedVehicle = nullptr;
  bool keepFileAsideBeforeSave = false;  // the file on disk failed to load and is not ours to replace
};

}  // namespace Korvane::Management
