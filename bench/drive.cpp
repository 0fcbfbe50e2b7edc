// Per-frame cost of the game scene while the player's car drives it (the road, the run loop, the
// car's driving steps and animation, the camera rig, the controls), headless, with a swipe now and
// then, and heap allocations per frame once warm (global operator new is counted in this binary).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/services/GameManager.h"
#include "game/services/LevelSelection.h"
#include "game/services/SceneLoadManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

constexpr float FRAME = 1.f / 60.f;

void BM_DriveFrame(benchmark::State& state) {
  std::string error;
  if (!Content::LoadGameContent(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / "korvane-bench-drive";
  std::filesystem::remove_all(dir);
  Platform::SetPersistentDataPathForTests(dir.string());
  Time::Clock::Reset();
  Random::Seed(1);
  Management::GameManager::Reset();
  {
    World world;
    auto physics = std::make_unique<PhysicsWorld>(world);
    InputSystem input;
    world.AddSystem(&input);
    Content::RegisterGameScenes(world);
    world.LoadSceneNow(Management::SceneLoadManager::PERSISTENT_SCENE);
    Management::SelectFirstLevel(Content::PlayableLevels());
    Content::SelectPlayableVehicle();
    world.LoadSceneAsync(Management::SceneLoadManager::GAME_SCENE);
    int64_t frame = 0;
    auto step = [&] {
      // A swipe every two seconds, alternating sides.
      const int t = static_cast<int>(frame % 120);
      const float side = (frame / 120) % 2 ? -1.f : 1.f;
      if (t == 0) input.InjectBegan(0, Vector2(270, 300));
      if (t == 1 || t == 2) input.InjectMoved(0, Vector2(270 + side * 90.f * static_cast<float>(t), 300));
      if (t == 3) input.InjectEnded(0, Vector2(270 + side * 180.f, 300));
      world.Frame(FRAME);
      ++frame;
    };
    for (int i = 0; i < 900; ++i) step();  // warm up: the start delay and a few swipes
    const long long before = AllocationCounter::Count();
    long long frames = 0;
    for (auto _ : state) {
      step();
      ++frames;
    }
    const long long allocs = AllocationCounter::Count() - before;
    const auto* manager = world.FindObjectOfType<Management::LevelManager>();
    const PlayerVehicle* car = manager ? manager->Player() : nullptr;
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["speed"] = car ? car->Speed() : 0;
    std::printf("drive: %lld frames, %lld allocations once warm (%.4f per frame), car at %.0f m, %.1f m/s\n",
                frames, allocs, frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0,
                car ? car->Object().Position().z : 0.f, car ? car->Speed() : 0.f);
    world.RemoveSystem(&input);
    physics.reset();
  }
  Management::GameManager::Reset();
  Platform::SetPersistentDataPathForTests("");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DriveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
