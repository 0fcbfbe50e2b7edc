// A vehicle that drives the road and can crash. The class-wide crash event tells the run loop.
#pragma once
#include "engine/core/Event.h"
#include "game/vehicles/Vehicle.h"

namespace Korvane {

class RoadVehicle : public Vehicle {
 public:
  static Event<RoadVehicle*>& OnRoadVehicleCrashedEvent();

  bool Crashed() const { return crashed_; }
  // Marks the vehicle crashed and raises the crash event once.
  void Crash(bool playCrashSound);
  // The body's velocity; a stand-in vehicle has no body and reads as at rest.
  Vector3 Velocity() const { return Vector3(0); }

  void Spawn(const Vector3& position, const Quaternion& rotation) override;

 protected:
  bool CanDrive() const override { return Vehicle::CanDrive() && !crashed_; }

 private:
  bool crashed_ = false;
};

}  // namespace Korvane
