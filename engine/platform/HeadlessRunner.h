// Steps the real frame loop with a fixed simulated frame time: no window, no sleeping.
#pragma once
#include <cstdint>

namespace Korvane {

class World;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(World& world, float frameTime = 1.f / 60.f) : world_(world), frameTime_(frameTime) {}
  // Both stop early, after the frame in which RequestStop was called; they return the frames run.
  int64_t RunFrames(int64_t count);
  // Runs ceil(seconds / frame time) frames of wall-clock time (not game time); returns the count.
  int64_t RunFor(double seconds);
  // A run that has done what it came for ends after this frame (a tool's scripted sequence).
  static void RequestStop();
  static bool StopRequested();
  float FrameTime() const { return frameTime_; }

 private:
  World& world_;
  float frameTime_;
};

}  // namespace Korvane
