/*
 * Keeps the taken flags of one module by turning a lane number into a pointer to its flag, which
 * the block and query methods share.
 */
#include "game/road/LaneStatus.h"

namespace Korvane {
namespace {
bool* Low(LaneStatus& s, int lane) {
  switch (lane) {
    case 1: return &s.low1;
    case 2: return &s.low2;
    case 3: return &s.low3;
    case 4: return &s.low4;
    case 5: return &s.low5;
    default: return nullptr;
  }
}
bool* High(LaneStatus& s, int lane) {
  switch (lane) {
    case 1: return &s.high1;
    case 2: return &s.high2;
    case 3: return &s.high3;
    case 4: return &s.high4;
    case 5: return &s.high5;
    default: return nullptr;
  }
}
}  // namespace

void LaneStatus::BlockLow(int lane) {
  if (bool* b = Low(*this, lane)) *b = true;
}
void LaneStatus::BlockHigh(int lane) {
  if (bool* b = High(*this, lane)) *b = true;
}
bool LaneStatus::LowClear(int lane) const {
  // The cast only lets a const query use the same lookup; nothing is written through it.
  const bool* b = Low(const_cast<LaneStatus&>(*this), lane);
  // Lane 0 or 6 yields a null pointer and so counts as not clear.
  return b && !*b;
}
bool LaneStatus::HighClear(int lane) const {
  const bool* b = High(const_cast<LaneStatus&>(*this), lane);
  return b && !*b;
}

}  // namespace Korvane
