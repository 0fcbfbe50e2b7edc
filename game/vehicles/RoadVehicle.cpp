#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

Event<RoadVehicle*>& RoadVehicle::OnRoadVehicleCrashedEvent() {
  static Event<RoadVehicle*> event;
  return event;
}

void RoadVehicle::Crash(bool /*playCrashSound*/) {
  if (crashed_) return;
  crashed_ = true;
  OnRoadVehicleCrashedEvent().Raise(this);
}

void RoadVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  crashed_ = false;
  Vehicle::Spawn(position, rotation);
}

}  // namespace Korvane
