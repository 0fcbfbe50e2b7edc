#include "game/vehicles/Helicopter.h"

#include "engine/scene/SceneObject.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

void Helicopter::SnapToPositionWithOffset(const Vector3& position) { Object().SetPosition(position + offset); }

void Helicopter::OnLateUpdate() {
  if (!target_ || !target_->IsActive()) return;
  Object().SetPosition(Vector3(0, 0, target_->Object().Position().z) + offset);
}

}  // namespace Korvane
