// What a road vehicle can run into besides other vehicles (lane blocks, dropped boxes): the
// striking vehicle asks whether the hit may crash it and tells the object it was hit.
#pragma once
#include "engine/core/Math.h"

namespace Korvane {

class IVehicleHitListner {
 public:
  virtual ~IVehicleHitListner() = default;
  virtual bool CauseVehicleCrash() const = 0;
  // direction: unit vector along the striker's travel into the object.
  virtual void OnHitByVehicle(const Vector3& direction, bool isPlayer) = 0;
};

}  // namespace Korvane
