#include "game/vehicles/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalGameInfo.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleInfo.h"

namespace Korvane::Management {

void VehicleManager::Initialize(Level* /*level*/) {
  if (playerVehicle_) return;
  // The selected model's template becomes the player vehicle, parked until the run spawns it.
  GlobalGameInfo* global = GameManager::GlobalInfo();
  const Info::VehicleInfo* selected = global ? global->SelectedVehicle() : nullptr;
  if (selected && selected->Template()) {
    SceneObject* obj = GetWorld().Instantiate(*selected->Template());
    playerVehicle_ = obj->GetComponent<Korvane::PlayerVehicle>();
    if (!playerVehicle_) {
      Log::Error("Vehicle template \"" + selected->Template()->Name() + "\" has no player vehicle.");
      GetWorld().Destroy(obj);
    }
  }
  if (!playerVehicle_) {
    // No model selected (a bare run loop): a vehicle without body or looks keeps the run going.
    Log::Warning("No vehicle model selected: the run uses a bare player vehicle.");
    playerVehicle_ = GetWorld().CreateObject("PlayerVehicle")->AddComponent<Korvane::PlayerVehicle>();
  }
  playerVehicle_->Despawn();
}

}  // namespace Korvane::Management
