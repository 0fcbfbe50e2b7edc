// The player's vehicle. Stand-in: drives straight in its lane; nudges and touch come later.
#pragma once
#include "engine/core/Event.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

class PlayerVehicle : public RoadVehicle {
 public:
  Event<> OnPlayerNudgeEvent;
};

}  // namespace Korvane
