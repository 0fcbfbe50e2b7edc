#include "game/garage/UnlockManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/garage/VehicleSelection.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {

void UnlockManager::OnCreate() {
  vehicleSelection = Object().GetComponent<VehicleSelection>();
  colorGroups = {bodyAndWheelColors, emissionColors, glassColors};
  Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  if (!data) {
    Log::Warning("The garage opened without a saved game; its vehicles have no status.");
    return;
  }
  data->AddNewReferenceColors(colorGroups);
  data->AddNewPlayableVehicles(allVehicles);
}

}  // namespace Korvane
