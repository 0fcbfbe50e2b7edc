// The sim bot's eyes on the road: what stands in each main lane ahead of the player's car (lane
// blocks, vehicles, cash and gold, ability pickups), weighed by how soon the car reaches it, and
// the move (stay, change lane, jump) that keeps it out of harm and picks up the most.
#pragma once
#include <array>

#include "engine/core/Math.h"

namespace Korvane {
class ModuleManager;
class PlayerVehicle;
}  // namespace Korvane

namespace Korvane::Sim {

enum class LaneMove { Stay, Left, Right, Jump };

class LaneLookAhead {
 public:
  static constexpr int LANES = 5;
  static constexpr float LOOK_SECONDS = 2.2f;   // how far ahead the bot weighs the road, in time
  static constexpr float MIN_LOOK = 45.f;        // metres, at low speed
  static constexpr float BEHIND = 3.f;           // a block level with the car still counts
  static constexpr float CRASH_COST = 1000.f;    // a block that crashes the car, a stinger, a vehicle
  static constexpr float KNOCK_COST = 60.f;      // a light block: score lost
  static constexpr float CASH_GAIN = 10.f, GOLD_GAIN = 30.f, ABILITY_GAIN = 20.f;
  static constexpr float CHANGE_COST = 4.f;      // a lane change for nothing is not worth it
  static constexpr float JUMP_FROM = 7.f, JUMP_TO = 15.f;  // a jump taken this far before a block clears it
  static constexpr float HIGH_PLACE = 2.5f;      // a pickup above this needs a jump

  struct View {
    std::array<float, LANES> cost{};      // harm minus gain per lane, index 0 = lane 1
    std::array<float, LANES> nearestThreat{};  // metres to the nearest block in each lane (large: none)
    std::array<float, LANES> nearestVehicle{};  // metres to the nearest vehicle in each lane (large: none)
    std::array<float, LANES> nearestHigh{};    // metres to the nearest high valuable (large: none)
  };

  // What lies ahead of `from` within `look` metres along +z, over the module manager's pools.
  static View Look(const ModuleManager& modules, const Vector3& from, float look);
  // The best move for a car in lane `lane` (1..5) given the view.
  static LaneMove Choose(const View& view, int lane);
  // Both for the player's car: Stay while it is turning, jumping or crashed.
  static LaneMove Choose(const PlayerVehicle& car, const ModuleManager& modules);

  static int LaneOfX(float x);  // 1..5, 0 off the main lanes
};

}  // namespace Korvane::Sim
