/*
 * Steps the world a counted number of times. One process-wide stop flag, which nothing here
 * clears, ends the current run and any later one.
 */
#include "engine/platform/HeadlessRunner.h"

#include <cmath>

#include "engine/scene/World.h"

namespace Korvane {

namespace {
bool stopRequested = false;
}

void HeadlessRunner::RequestStop() { stopRequested = true; }
bool HeadlessRunner::StopRequested() { return stopRequested; }

int64_t HeadlessRunner::RunFrames(int64_t count) {
  int64_t i = 0;
  while (i < count && !stopRequested) {
    world_.Frame(frameTime_);
    ++i;
  }
  return i;
}

// Rounds to the nearest frame: 1 second over the float 1/60 gives about 59.999997, which
// truncation would turn into 59 frames, not 60.
int64_t HeadlessRunner::RunFor(double seconds) {
  return RunFrames(static_cast<int64_t>(std::llround(seconds / frameTime_)));
}

}  // namespace Korvane
