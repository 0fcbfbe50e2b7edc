#include "engine/platform/HeadlessRunner.h"

#include <cmath>

#include "engine/scene/World.h"

namespace Korvane {

void HeadlessRunner::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) world_.Frame(frameTime_);
}

int64_t HeadlessRunner::RunFor(double seconds) {
  auto n = static_cast<int64_t>(std::llround(seconds / frameTime_));
  RunFrames(n);
  return n;
}

}  // namespace Korvane
