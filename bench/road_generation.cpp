// Cost of one road regeneration with the game's own road pieces and first level: the road left
// behind is parked and placed again ahead, the floor collider and the physics follow. Prints the
// heap allocations per regeneration once warm (global operator new is counted in this binary).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "content/records/LevelContent.h"
#include "engine/core/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/level/Level.h"
#include "game/road/ModuleManager.h"

namespace Korvane {
namespace {

// withPhysics: the floor collider's new size and the moved module floors are taken in by a physics
// world after each regeneration, as the next physics step would.
void Regenerate(benchmark::State& state, bool withPhysics) {
  std::string error;
  if (!Content::LoadGameContent(error) || Content::PlayableLevels().empty()) {
    state.SkipWithError(("content: " + error).c_str());
    return;
  }
  Level* level = Content::PlayableLevels().front();
  level->Initialize();
  Time::Clock::Reset();
  World world;
  PhysicsWorld physics(world);
  if (withPhysics) world.AddSystem(&physics);
  auto* manager = world.CreateObject("Level")->AddComponent<ModuleManager>();
  manager->Initialize(level);
  manager->BeginModuleGeneration(Vector3(0), level->GetPhase(0));
  int phase = 0;
  auto step = [&] {
    manager->UpdateRoadModuleGeneration(manager->ActiveRoad()->EndPosition(), 0, level->GetPhase(phase));
    phase = (phase + 1) % level->PhaseCount();
    if (withPhysics) physics.SyncPending();
  };
  for (int i = 0; i < 50; ++i) step();  // warm up
  const long long before = AllocationCounter::Count();
  long long regenerations = 0;
  for (auto _ : state) {
    step();
    ++regenerations;
  }
  const long long allocs = AllocationCounter::Count() - before;
  const double perRegeneration = regenerations ? static_cast<double>(allocs) / static_cast<double>(regenerations) : 0;
  state.counters["allocsPerRegeneration"] = perRegeneration;
  std::printf("road regeneration%s: %lld regenerations, %lld allocations once warm (%.3f each)\n",
              withPhysics ? " with physics" : "", regenerations, allocs, perRegeneration);
  if (withPhysics) world.RemoveSystem(&physics);
}

void BM_RoadRegeneration(benchmark::State& state) { Regenerate(state, false); }
void BM_RoadRegenerationWithPhysics(benchmark::State& state) { Regenerate(state, true); }
BENCHMARK(BM_RoadRegeneration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoadRegenerationWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
