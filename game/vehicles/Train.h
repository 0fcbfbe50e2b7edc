// A train: a locomotive and its wagons that run straight along their track at their target speed,
// on rails, ignoring everything; taken away beyond the track's end or behind the player.
#pragma once
#include "game/vehicles/Vehicle.h"

namespace Korvane {

class Train : public Vehicle {
 public:
  bool ResetOnDespawn() const override { return true; }
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  // Along the forward axis the track's flow gave it at spawn; trains neither speed up nor stop.
  void OnFixedStep() override;
};

}  // namespace Korvane
