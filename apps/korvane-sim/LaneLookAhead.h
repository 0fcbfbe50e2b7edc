// The sim bot's eyes on the road: what stands in each main lane ahead of the player's car (lane
// blocks, vehicles, cash and gold, ability pickups), weighed by how soon the car reaches it, and
// the move (stay, change lane, jump) that keeps it out of harm and picks up the most. While the
// force field is on, blocks and road vehicles reached before it ends are worth driving into.
#pragma once
#include <array>

#include "engine/core/Math.h"
#include "game/road/MainLanes.h"

namespace Korvane {
class ModuleManager;
class PlayerVehicle;
}  // namespace Korvane

namespace Korvane::Sim {

enum class LaneMove { Stay, Left, Right, Jump };

class LaneLookAhead {
 public:
  static constexpr int LANES = MainLanes::COUNT;
  static constexpr float LOOK_SECONDS = 2.4f;   // how far ahead the bot weighs the road, in time
  static constexpr float MIN_LOOK = 45.f;        // metres, at low speed
  static constexpr float MAX_LOOK = 150.f;       // metres: oncoming traffic is seen from this far
  static constexpr float BEHIND = 3.f;           // a block level with the car still counts
  static constexpr float NEAR_SECONDS = 0.9f;    // anything reached sooner counts in full
  static constexpr float CRASH_COST = 1000.f;    // a block that crashes the car, a stinger, a vehicle
  static constexpr float KNOCK_COST = 60.f;      // a light block: score lost
  // An ability is worth a detour across the road, not a crash.
  static constexpr float CASH_GAIN = 10.f, GOLD_GAIN = 30.f, ABILITY_GAIN = 80.f;
  static constexpr float SHIELD_GAIN = 40.f;     // a block or car the force field knocks out: score
  static constexpr float SHIELD_MARGIN = 0.4f;   // seconds before the field ends when nothing counts on it
  static constexpr float CHANGE_COST = 4.f;      // a lane change for nothing is not worth it
  // A jump started this many seconds before reaching a thing clears it: the car is high enough by then.
  static constexpr float JUMP_FROM = 0.2f, JUMP_TO = 0.42f;
  static constexpr float HIGH_PLACE = 2.5f;      // a pickup above this needs a jump
  static constexpr float AIR_TIME = 0.8f;        // seconds after a high valuable the car is still up
  static constexpr float NONE = 1e9f;

  struct View {
    std::array<float, LANES> cost{};         // harm minus gain per lane, index 0 = lane 1
    std::array<float, LANES> threatTime{};   // seconds to the nearest block or vehicle (NONE: none)
    std::array<float, LANES> highTime{};     // seconds to the nearest valuable up in the air (NONE: none)
    std::array<float, LANES> abilityTime{};  // seconds to the nearest ability pickup (NONE: none)
  };

  // What lies ahead of a car at `from` driving at `speed` along +z, over the module manager's pools
  // and the vehicles on the road. `shieldSeconds`: how long the car's force field still lasts.
  static View Look(const ModuleManager& modules, const Vector3& from, float speed, float shieldSeconds = 0);
  // Whether the force field still stands when the car gets there.
  static bool Shielded(float seconds, float shieldSeconds) { return seconds < shieldSeconds - SHIELD_MARGIN; }
  // The best move for a car in lane `lane` (1..5) given the view.
  static LaneMove Choose(const View& view, int lane);
  // Both for the player's car: Stay while it is turning, jumping or crashed. The force field is read
  // off the ability manager beside the module manager.
  static LaneMove Choose(const PlayerVehicle& car, const ModuleManager& modules);

  static int LaneOfX(float x);  // 1..5, 0 off the main lanes
};

}  // namespace Korvane::Sim
