#include "game/road/Lane.h"

#include "engine/core/Random.h"

namespace Korvane {

Lane::Lane(int number, bool crossing, Korvane::Flow flow) : number_(number), crossing_(crossing) { SetFlow(flow); }

void Lane::SetFlow(Korvane::Flow flow) {
  if (flow == Korvane::Flow::Random) flow = Random::Range(0, 2) == 0 ? Korvane::Flow::Positive : Korvane::Flow::Negative;
  flow_ = flow;
}

Quaternion Lane::GetRotationByFlow() const {
  const bool positive = flow_ == Korvane::Flow::Positive;
  float yaw = crossing_ ? (positive ? 90.f : -90.f) : (positive ? 0.f : 180.f);
  return Math::Euler(0.f, yaw, 0.f);
}

}  // namespace Korvane
