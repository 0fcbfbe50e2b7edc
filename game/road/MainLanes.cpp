/*
 * Turns an x position into a lane number by rounding to the nearest centre, and owns the shared
 * main lanes.
 */
#include "game/road/MainLanes.h"

#include <algorithm>
#include <cmath>

namespace Korvane::MainLanes {

int LaneOf(float x) { return std::clamp(static_cast<int>(std::lround(Across(x))) + 1, 1, COUNT); }

int LaneAt(float x, float tolerance) {
  const float f = Across(x);
  const int n = static_cast<int>(std::lround(f)) + 1;
  // At x -3.6, f is 1.2 and n is 2: tolerance 0.25 accepts it, 0.1 gives 0.
  if (n < 1 || n > COUNT || std::fabs(f - static_cast<float>(n - 1)) > tolerance) return 0;
  return n;
}

std::array<Lane, COUNT>& Lanes() {
  static std::array<Lane, COUNT> lanes;
  return lanes;
}

}  // namespace Korvane::MainLanes
