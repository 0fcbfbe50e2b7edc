/*
 * Turns command-line options into a timed drive and the drive into one set of figures. ParseArg
 * stores the request and the traffic factor, ApplyContentVariant hands that factor to the content,
 * and Run steps the world and fills the result members. JsonFields and TextSummary only format
 * those members, so they show zeros for the measurements until Run has finished. CPU time,
 * allocations and physics steps are all taken as differences of running counters around one
 * World::Frame call.
 */
#include "apps/korvane-sim/Bench.h"

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/records/LevelContent.h"
#include "engine/core/AllocationCounter.h"
#include "engine/scene/World.h"

namespace Korvane::Sim {
namespace {

// CPU time of this thread, so time the process spends off the core does not count.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Nearest-rank percentile: the result is a real sample, never a blend of two. It needs ascending
// input and p above 0, up to 1. With 5 samples, p 0.50 gives ceil(2.5) - 1 = index 2, the middle
// one; with 50 samples, p 0.99 gives index 49, the largest.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
  return sorted[std::min(i, sorted.size() - 1)];
}

// Resident memory in MB from /proc; 0 when it cannot be read.
double ResidentMB() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  const int n = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  // statm counts in pages, so the page size turns the figure into bytes: 25600 pages of 4096 bytes
  // are 100 MB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Heap in use (small blocks and mapped large ones) in MB.
double HeapMB() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

}  // namespace

// Returns true when the option was taken, leaving i on the last argument used. --traffic alone
// does not set requested_, so it does not turn the bench on.
bool Bench::ParseArg(int argc, char** argv, int& i) {
  if (std::strcmp(argv[i], "--traffic") == 0) {
    // Taken whole or refused, like the sim's other numbers: a typo must not bench another road.
    const char* v = i + 1 < argc ? argv[++i] : "";
    char* end = nullptr;
    const double f = std::strtod(v, &end);
    // strtod stops at the first character it cannot use, so "2x" leaves end on the x and is
    // refused. The isfinite test is needed for "nan", which passes both range comparisons.
    if (!*v || *end != '\0' || !std::isfinite(f) || f < 1 || f > MAX_TRAFFIC_FACTOR) {
      std::fprintf(stderr, "korvane-sim: --traffic wants a factor from 1 to %.0f, not \"%s\"\n", MAX_TRAFFIC_FACTOR, v);
      std::exit(2);
    }
    trafficFactor_ = f;
    return true;
  }
  if (std::strcmp(argv[i], "--bench") != 0) return false;
  requested_ = true;
  return true;
}

void Bench::ApplyContentVariant() const { Content::ScaleTraffic(static_cast<float>(trafficFactor_)); }

int64_t Bench::Run(World& world, float frameTime, double seconds) {
  // For 300 s at 60 frames per second this gives 18000 frames, 600 of them warm-up, leaving 17400
  // samples. At least one frame runs even for a tiny duration.
  const auto frames = std::max<int64_t>(1, std::llround(seconds / frameTime));
  // Capped at frames - 1 so that at least one frame is measured: a 5 s run at 60 frames per second
  // warms up for 299 frames and samples the last.
  const auto warm = std::min<int64_t>(frames - 1, std::llround(WARM_SECONDS / frameTime));
  frameMs_.clear();
  // Room for each sample up front, so push_back does not grow the vector during the drive.
  frameMs_.reserve(static_cast<size_t>(frames - warm));
  long long allocations = 0;
  int64_t warmSteps = 0;
  double cpu = 0;
  for (int64_t f = 0; f < frames; ++f) {
    const long long a0 = AllocationCounter::Count();
    const int64_t s0 = world.FixedStepCount();
    // The clock is read last before the frame and first after it, which keeps the other counter
    // reads out of the timing.
    const double t0 = ThreadMs();
    world.Frame(frameTime);
    const double ms = ThreadMs() - t0;
    // Kept apart because the warm-up skip below normally drops this frame from the samples.
    if (f == 0) startupMs_ = ms;
    if (f < warm) continue;
    allocations += AllocationCounter::Count() - a0;
    warmSteps += world.FixedStepCount() - s0;
    cpu += ms;
    frameMs_.push_back(ms);
  }
  warmFrames_ = static_cast<int64_t>(frameMs_.size());
  warmAllocations_ = allocations;
  // A copy is sorted, so frameMs_ stays in the order the frames ran.
  std::vector<double> sorted = frameMs_;
  std::sort(sorted.begin(), sorted.end());
  p50_ = Percentile(sorted, 0.50);
  p99_ = Percentile(sorted, 0.99);
  max_ = sorted.empty() ? 0 : sorted.back();
  mean_ = warmFrames_ ? cpu / static_cast<double>(warmFrames_) : 0;
  // Simulated time, from the frame count and not from a clock. 17400 frames at 60 per second are
  // 290 s, so 14500 steps would give 50 steps per second however fast the machine is.
  const double gameSeconds = static_cast<double>(warmFrames_) * frameTime;
  stepsPerSecond_ = gameSeconds > 0 ? static_cast<double>(warmSteps) / gameSeconds : 0;
  stepsPerCpuSecond_ = cpu > 0 ? static_cast<double>(warmSteps) / (cpu * 1e-3) : 0;
  allocsPerFrame_ = warmFrames_ ? static_cast<double>(allocations) / static_cast<double>(warmFrames_) : 0;
  cpuMsPerGameSecond_ = gameSeconds > 0 ? cpu / gameSeconds : 0;
  // Read while frameMs_ and its sorted copy are both alive, so the memory figures include them.
  rssMB_ = ResidentMB();
  heapMB_ = HeapMB();
  return frames;
}

// The text starts with a comma because it continues a JSON object that already has a field;
// without --bench it adds nothing.
std::string Bench::JsonFields() const {
  if (!requested_) return "";
  char buf[512];
  std::snprintf(
      buf, sizeof buf,
      ",\"frameMsP50\":%.4f,\"frameMsP99\":%.4f,\"frameMsMax\":%.4f,\"frameMsMean\":%.4f,\"stepsPerSecond\":%.2f,"
      "\"stepsPerCpuSecond\":%.0f,\"allocsPerFrame\":%.4f,\"warmAllocations\":%lld,\"warmFrames\":%lld,"
      "\"warmSeconds\":%.1f,\"startupFrameMs\":%.1f,\"cpuMsPerGameSecond\":%.3f,\"rssMB\":%.1f,\"heapMB\":%.1f,"
      "\"trafficFactor\":%g",
      p50_, p99_, max_, mean_, stepsPerSecond_, stepsPerCpuSecond_, allocsPerFrame_, warmAllocations_,
      static_cast<long long>(warmFrames_), WARM_SECONDS, startupMs_, cpuMsPerGameSecond_, rssMB_, heapMB_,
      trafficFactor_);
  return buf;
}

std::string Bench::TextSummary() const {
  if (!requested_) return "";
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "bench (after the first %.0f s): frame CPU ms p50 %.3f, p99 %.3f, max %.3f; %.1f physics steps per "
                "second; %.4f allocations per frame (%lld in %lld frames); %.2f CPU ms per simulated second; "
                "rssMB %.1f, heapMB %.1f; traffic x%g\n",
                WARM_SECONDS, p50_, p99_, max_, stepsPerSecond_, allocsPerFrame_, warmAllocations_,
                static_cast<long long>(warmFrames_), cpuMsPerGameSecond_, rssMB_, heapMB_, trafficFactor_);
  return buf;
}

}  // namespace Korvane::Sim
