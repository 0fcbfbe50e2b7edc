#include "game/vehicles/VehicleManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Management {

void VehicleManager::Initialize(Level* /*level*/) {
  if (playerVehicle_) return;
  SceneObject* obj = GetWorld().CreateObject("PlayerVehicle");
  playerVehicle_ = obj->AddComponent<Korvane::PlayerVehicle>();
  playerVehicle_->Despawn();
}

}  // namespace Korvane::Management
