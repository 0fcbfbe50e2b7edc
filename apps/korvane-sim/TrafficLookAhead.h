// The sim bot's sense of the road's traffic: where each vehicle will be when the player's car gets to
// it. Oncoming cars close in faster than they stand, cars ahead in the car's flow are caught up with
// slowly, and junction traffic, police cars and trains crossing the road cover the lanes they will be
// across when the car reaches their line, not the ones they happen to be in now. Adds that to the
// bot's view of the lanes. Under the force field, traffic and police met before it ends are there
// to be knocked out; a train never is.
#pragma once
#include <array>

#include "apps/korvane-sim/LaneLookAhead.h"

namespace Korvane {
class Vehicle;
namespace Management {
class VehicleManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class TrafficLookAhead {
 public:
  static constexpr int LANES = LaneLookAhead::LANES;
  static constexpr float LANE_REACH = 2.3f;       // a vehicle's middle this near a lane's centre is in it
  static constexpr float CROSSING_MARGIN = 2.5f;  // beyond a crossing vehicle's ends, still in the way
  static constexpr float PASS_TIME = 0.35f;       // seconds the car takes to get past a crossing vehicle's line
  static constexpr float TRAIN_HALF_LENGTH = 19.3f;
  static constexpr float CAR_HALF_LENGTH = 2.6f;

  // Seconds, lane by lane, before the car meets a vehicle (NONE: not within the horizon); `knocks`:
  // before it meets one its force field knocks out.
  struct Meeting {
    std::array<float, LANES> seconds{};
    std::array<float, LANES> knocks{};
  };

  // The car at `from` drives along +z at `speed`; vehicles met later than `horizon` seconds are left
  // out; its force field lasts `shieldSeconds` more.
  static Meeting Look(const Management::VehicleManager& vehicles, const Vector3& from, float speed, float horizon,
                      float shieldSeconds = 0);
  // When the car at `from` driving at `speed` meets this vehicle, and in which lanes: false when it
  // does not within `horizon` seconds.
  static bool Meet(const Vehicle& vehicle, bool stopped, const Vector3& from, float speed, float horizon,
                   float& seconds, std::array<bool, LANES>& lanes);
  // The meetings folded into the bot's view: a lane's threat comes no later than its first meeting,
  // and a meeting costs as much as a crash that soon; a knock-out gains as much as a block knocked.
  static void AddTo(LaneLookAhead::View& view, const Meeting& meeting);
};

}  // namespace Korvane::Sim
