// Per-frame cost of the core loop: 5,000 components with per-frame hooks and 500 running routines,
// and heap allocations per frame once warm (global operator new is counted in this binary).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void OnUpdate() override { angle += Time::DeltaTime() * 90.f; }
  void OnFixedStep() override { angle *= 0.999f; }
};

class Ticker : public Component {
 public:
  int ticks = 0;
  void OnStart() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    WaitSeconds half(0.5f);
    for (;;) {
      co_await NextFrame();
      ++ticks;
      if (ticks % 30 == 0) {
        co_await half;
        co_await Short();  // nested routines start and end in steady state
      }
    }
  }
  Routine Short() {
    co_await NextFrame();
    ++ticks;
  }
};

void BM_CoreFrame(benchmark::State& state) {
  Time::Clock::Reset();
  World world;
  world.RegisterScene(0, "bench", [](World& w, Scene&) {
    for (int i = 0; i < 5000; ++i) w.CreateObject("s")->AddComponent<Spinner>();
    for (int i = 0; i < 500; ++i) w.CreateObject("t")->AddComponent<Ticker>();
  });
  world.LoadSceneNow(0);
  for (int i = 0; i < 120; ++i) world.Frame(1.f / 60.f);  // warm up
  long long before = AllocationCounter::Count();
  long long frames = 0;
  for (auto _ : state) {
    world.Frame(1.f / 60.f);
    ++frames;
  }
  long long allocs = AllocationCounter::Count() - before;
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / frames : 0;
  state.counters["routines"] = world.Routines().RunningCount();
  std::printf("core loop: %lld frames, %lld allocations once warm (%.4f per frame)\n", frames, allocs,
              frames ? static_cast<double>(allocs) / frames : 0.0);
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
