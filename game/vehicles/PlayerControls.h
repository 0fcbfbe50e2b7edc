// Touch controls of the player vehicle. Stand-in: holds the vehicle it will steer.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class PlayerVehicle;

class PlayerControls : public Component {
 public:
  void SetPlayerVehicle(PlayerVehicle* vehicle) { vehicle_ = vehicle; }
  PlayerVehicle* Vehicle() const { return vehicle_; }

 private:
  PlayerVehicle* vehicle_ = nullptr;
};

}  // namespace Korvane
