// Which lane places of one module are taken by lane objects: the ground place (low) and the
// high place of each of the five main lanes.
#pragma once

namespace Korvane {

struct LaneStatus {
  bool low1 = false, high1 = false;
  bool low2 = false, high2 = false;
  bool low3 = false, high3 = false;
  bool low4 = false, high4 = false;
  bool low5 = false, high5 = false;

  // Lane numbers outside 1..5 are ignored.
  void BlockLow(int lane);
  void BlockHigh(int lane);
  // False for lane numbers outside 1..5.
  bool LowClear(int lane) const;
  bool HighClear(int lane) const;
};

}  // namespace Korvane
