// Steps the real frame loop with a fixed simulated frame time: no window, no sleeping.
#pragma once
#include <cstdint>

namespace Korvane {

class World;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(World& world, float frameTime = 1.f / 60.f) : world_(world), frameTime_(frameTime) {}
  void RunFrames(int64_t count);
  // Runs ceil(seconds / frame time) frames of wall-clock time (not game time); returns the count.
  int64_t RunFor(double seconds);
  float FrameTime() const { return frameTime_; }

 private:
  World& world_;
  float frameTime_;
};

}  // namespace Korvane
