// korvane-sim --bench: the first level driven by the bot for five minutes of game time (or
// --seconds), headless, timing each frame's game logic and physics on the main thread's CPU clock
// and counting heap allocations per frame once warm (after the first 10 s). Prints frameMsP50,
// frameMsP99, frameMsMax, stepsPerSecond and allocsPerFrame with the summary, the CPU ms per simulated
// second, and the memory held at the end of the drive: resident (rssMB) and in use on the heap (heapMB).
// --traffic N (with --bench) drives a variant of the content with N times the traffic (1 to 8; the
// files stay as shipped) and prints it as trafficFactor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {
class World;
}

namespace Korvane::Sim {

class Bench {
 public:
  static constexpr double DEFAULT_SECONDS = 300.0;
  static constexpr double WARM_SECONDS = 10.0;
  static constexpr double MAX_TRAFFIC_FACTOR = 8.0;

  // Takes the option at argv[i] if it is ours.
  bool ParseArg(int argc, char** argv, int& i);
  bool Requested() const { return requested_; }
  bool TrafficGiven() const { return trafficFactor_ != 1; }
  // Applies the traffic variant to the loaded content; call after the game's start, before its first frame.
  void ApplyContentVariant() const;
  // Runs the frames; returns how many ran.
  int64_t Run(World& world, float frameTime, double seconds);

  std::string JsonFields() const;
  std::string TextSummary() const;

 private:
  bool requested_ = false;
  double trafficFactor_ = 1;
  std::vector<double> frameMs_;  // warm frames only
  double p50_ = 0, p99_ = 0, max_ = 0, mean_ = 0;
  double stepsPerSecond_ = 0, stepsPerCpuSecond_ = 0;
  double allocsPerFrame_ = 0;
  long long warmAllocations_ = 0;
  int64_t warmFrames_ = 0;
  double startupMs_ = 0;  // the frame that builds the level
  double cpuMsPerGameSecond_ = 0;
  double rssMB_ = 0, heapMB_ = 0;
};

}  // namespace Korvane::Sim
