// Cost of the lane objects' work with the game's first level and its own templates: one placement
// pass on a freshly generated road (blocks, pickups, decals, junction rows), and the despawn check
// that runs every fourth frame. Prints the heap allocations of each once warm.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "content/records/LevelContent.h"
#include "engine/core/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/level/Level.h"
#include "game/road/MainLanes.h"
#include "game/road/ModuleManager.h"

namespace Korvane {
namespace {

constexpr float SPAWN_AHEAD = 180.f;  // the main lanes' spawn points, as the game scene sets them
constexpr float DESPAWN_BEHIND = 15.f;

struct Drive {
  World world;
  PhysicsWorld physics{world};
  Level* level = nullptr;
  ModuleManager* manager = nullptr;
  std::array<Lane, 5> lanes;
  int phase = 0;

  bool Start(std::string& error) {
    if (!Content::LoadGameContent(error) || Content::PlayableLevels().empty()) return false;
    level = Content::PlayableLevels().front();
    level->Initialize();
    Time::Clock::Reset();
    world.AddSystem(&physics);
    manager = world.CreateObject("Level")->AddComponent<ModuleManager>();
    manager->Initialize(level);
    manager->BeginModuleGeneration(Vector3(0), level->GetPhase(0));
    for (int n = 1; n <= 5; ++n) lanes[static_cast<size_t>(n - 1)] = Lane(n, false, Flow::Negative);
    return true;
  }
  // The road behind is generated ahead again; the lanes' points follow the new active road.
  void Regenerate() {
    manager->UpdateRoadModuleGeneration(manager->ActiveRoad()->EndPosition(), 0, level->GetPhase(phase));
    phase = (phase + 1) % level->PhaseCount();
    const float z = manager->ActiveRoad()->StartPosition().z;
    for (int n = 1; n <= 5; ++n) {
      Lane& l = lanes[static_cast<size_t>(n - 1)];
      l.spawnPosition = Vector3(MainLanes::X(n), 0, z + SPAWN_AHEAD);
      l.despawnPosition = Vector3(l.spawnPosition.x, 0, z - DESPAWN_BEHIND);
    }
    physics.SyncPending();
  }
  ~Drive() { world.RemoveSystem(&physics); }
};

void Report(benchmark::State& state, const char* what, long long passes, long long allocs) {
  const double each = passes ? static_cast<double>(allocs) / static_cast<double>(passes) : 0;
  state.counters["allocsPerPass"] = each;
  std::printf("%s: %lld passes, %lld allocations once warm (%.3f each)\n", what, passes, allocs, each);
}

void BM_LaneObjectPlacement(benchmark::State& state) {
  Drive d;
  std::string error;
  if (!d.Start(error)) {
    state.SkipWithError(("content: " + error).c_str());
    return;
  }
  auto pass = [&] {
    d.Regenerate();
    d.manager->DespawnLaneObjectsCheck(d.lanes[0].despawnPosition);
    d.manager->NextRoadLaneObjectSpawnCheck(d.lanes, d.level);
  };
  for (int i = 0; i < 40; ++i) pass();  // warm up
  const long long before = AllocationCounter::Count();
  long long passes = 0;
  for (auto _ : state) {
    pass();
    ++passes;
  }
  Report(state, "lane-object placement", passes, AllocationCounter::Count() - before);
}

void BM_LaneObjectDespawnCheck(benchmark::State& state) {
  Drive d;
  std::string error;
  if (!d.Start(error)) {
    state.SkipWithError(("content: " + error).c_str());
    return;
  }
  for (int i = 0; i < 6; ++i) {
    d.Regenerate();
    d.manager->NextRoadLaneObjectSpawnCheck(d.lanes, d.level);
  }
  // Behind everything placed so far: the walk over the pools finds nothing to take away.
  const Vector3 line(MainLanes::FIRST_X, 0, d.manager->ActiveRoad()->StartPosition().z - 1000.f);
  const long long before = AllocationCounter::Count();
  long long passes = 0;
  for (auto _ : state) {
    d.manager->DespawnLaneObjectsCheck(line);
    ++passes;
  }
  Report(state, "lane-object despawn check", passes, AllocationCounter::Count() - before);
}

BENCHMARK(BM_LaneObjectPlacement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneObjectDespawnCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
