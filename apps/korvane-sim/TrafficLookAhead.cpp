/*
 * Predicts when the player's car will meet each active vehicle and which lanes that vehicle will
 * block by then. Look runs Scan over the traffic, chase and train pools; Scan asks Meet about each
 * vehicle and keeps the earliest time per lane, under knocks or seconds depending on the force
 * field. AddTo then folds both arrays into the bot's view as gains, costs and threat times. No
 * state is kept between calls.
 */
#include "apps/korvane-sim/TrafficLookAhead.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/road/Lane.h"
#include "game/road/MainLanes.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::Sim {
namespace {

// Used twice: below it a vehicle in the Stop state counts as standing, and a gap closing no faster
// than this is never met, which keeps Meet's division away from zero.
constexpr float MIN_CLOSING = 0.1f;
constexpr float MIN_SPEED = 1.f;

// As the lane view weighs things: in full when reached soon, less the later.
float Weight(float seconds) {
  return seconds <= LaneLookAhead::NEAR_SECONDS ? 1.f : LaneLookAhead::NEAR_SECONDS / seconds;
}

float LaneX(int number) { return MainLanes::X(number); }

template <class T>
void Scan(const Pool<T>* pool, const Vector3& from, float speed, float horizon, float shieldSeconds,
          TrafficLookAhead::Meeting& m) {
  if (!pool) return;
  for (const T* v : *pool) {
    if (!v->IsActive()) continue;
    bool stopped = v->driveState == DriveState::Stop && v->Speed() < MIN_CLOSING;
    // A crashed vehicle counts as standing even while it still slides, so Meet gives it no speed
    // and never treats it as crossing.
    if constexpr (std::is_base_of_v<RoadVehicle, T>) stopped = stopped || v->Crashed();
    float seconds = 0;
    std::array<bool, TrafficLookAhead::LANES> lanes{};
    if (!TrafficLookAhead::Meet(*v, stopped, from, speed, horizon, seconds, lanes)) continue;
    const bool knocked = !std::is_same_v<T, Train> && LaneLookAhead::Shielded(seconds, shieldSeconds);
    auto& into = knocked ? m.knocks : m.seconds;
    for (size_t l = 0; l < lanes.size(); ++l)
      if (lanes[l]) into[l] = std::min(into[l], seconds);
  }
}

}  // namespace

bool TrafficLookAhead::Meet(const Vehicle& vehicle, bool stopped, const Vector3& from, float speed, float horizon,
                            float& seconds, std::array<bool, LANES>& lanes) {
  lanes.fill(false);
  const Vector3 p = vehicle.Object().Position();
  const Lane* lane = vehicle.Lane();
  const float dir = vehicle.DriveDirection() == Flow::Negative ? -1.f : 1.f;
  const float own = stopped ? 0.f : vehicle.Speed();
  const float dz = p.z - from.z;
  const float mine = std::max(speed, MIN_SPEED);
  const bool crossing = lane && lane->Crossing() && !stopped;
  if (!crossing) {
    // Along the road (or standing): met where the gap closes.
    if (dz < -2.f * CAR_HALF_LENGTH) return false;
    // Oncoming traffic adds its speed, traffic going the same way takes it off. At 20 against 15,
    // a vehicle 75.2 ahead leaves 70 between the bodies: 70 / 35 = 2 s if oncoming, 70 / 5 = 14 s
    // if not.
    const float closing = mine - (lane && !lane->Crossing() ? dir * own : 0.f);
    if (dz <= 2.f * CAR_HALF_LENGTH)
      seconds = 0.f;
    else if (closing <= MIN_CLOSING)
      return false;
    else
      seconds = (dz - 2.f * CAR_HALF_LENGTH) / closing;
    if (seconds > horizon) return false;
    for (int n = 1; n <= LANES; ++n) lanes[static_cast<size_t>(n - 1)] = std::fabs(p.x - LaneX(n)) < LANE_REACH;
    return true;
  }
  // Across the road: the lanes it covers while the car passes its line.
  if (dz < -CAR_HALF_LENGTH) return false;
  seconds = std::max(dz, 0.f) / mine;
  if (seconds > horizon) return false;
  const float vx = dir * own;
  const float half = (dynamic_cast<const Train*>(&vehicle) ? TRAIN_HALF_LENGTH : CAR_HALF_LENGTH) + CROSSING_MARGIN;
  // Where the vehicle is just before and just after the car reaches its line. From x = -20 at +10,
  // met in 2 s, it moves from -3.5 to 3.5; with a half of 5.1 it covers -8.6 to 8.6.
  const float a = p.x + vx * (seconds - PASS_TIME), b = p.x + vx * (seconds + PASS_TIME);
  const float lo = std::min(a, b) - half, hi = std::max(a, b) + half;
  bool any = false;
  for (int n = 1; n <= LANES; ++n) {
    const bool covered = LaneX(n) >= lo && LaneX(n) <= hi;
    lanes[static_cast<size_t>(n - 1)] = covered;
    any = any || covered;
  }
  return any;
}

TrafficLookAhead::Meeting TrafficLookAhead::Look(const Management::VehicleManager& vehicles, const Vector3& from,
                                                 float speed, float horizon, float shieldSeconds) {
  Meeting m;
  // Meeting's arrays start at zero, which would read as a vehicle met right now in every lane.
  m.seconds.fill(LaneLookAhead::NONE);
  m.knocks.fill(LaneLookAhead::NONE);
  Scan(vehicles.TrafficPool(), from, speed, horizon, shieldSeconds, m);
  Scan(vehicles.ChasePool(), from, speed, horizon, shieldSeconds, m);
  Scan(vehicles.TrainPool(), from, speed, horizon, shieldSeconds, m);
  return m;
}

void TrafficLookAhead::AddTo(LaneLookAhead::View& view, const Meeting& meeting) {
  for (size_t l = 0; l < meeting.seconds.size(); ++l) {
    // A knock-out lowers the lane's cost but leaves its threat time alone.
    if (const float k = meeting.knocks[l]; k < LaneLookAhead::NONE) view.cost[l] -= LaneLookAhead::SHIELD_GAIN * Weight(k);
    const float t = meeting.seconds[l];
    if (t >= LaneLookAhead::NONE) continue;
    view.threatTime[l] = std::min(view.threatTime[l], t);
    view.cost[l] += LaneLookAhead::CRASH_COST * Weight(t);
  }
}

}  // namespace Korvane::Sim
