// The level's interface over the real game scene: heap allocations per frame once warm while the HUD
// counts and floats increments and while the results count up, and the draw calls (batches of the
// interface's draw list) of each screen: the HUD while driving, the results, the settings popup and
// the pause screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/records/LevelContent.h"
#include "content/scenes/GameStart.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"
#include "game/services/GameManager.h"
#include "game/services/LevelSelection.h"
#include "game/flow/LevelManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/CollectHud.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TextInterpolate.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

constexpr float FRAME = 1.f / 60.f;

struct Game {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-interface";
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  InputSystem input;
  UiDrawList list;
  Management::LevelManager* manager = nullptr;

  Game() {
    std::string error;
    if (!Content::LoadGameContent(error)) std::abort();
    std::filesystem::remove_all(dir);
    Platform::SetPersistentDataPathForTests(dir.string());
    Time::Clock::Reset();
    Random::Seed(1);
    Management::GameManager::Reset();
    Screen::SetSize(540, 960);
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    world->AddSystem(&input);
    if (!Content::StartGame(*world, error, 3)) std::abort();  // straight into the game scene
    Frame();
    manager = world->FindObjectOfType<Management::LevelManager>();
    while (manager->InitializingLevel()) Frame();
    manager->Player()->indestructable = true;  // the HUD is measured while driving
  }
  ~Game() {
    world->RemoveSystem(&input);
    physics.reset();
    world.reset();
    Management::GameManager::Reset();
    Platform::SetPersistentDataPathForTests("");
    std::filesystem::remove_all(dir);
  }
  // A frame as the window draws it: the world's frame, then the interface's draw list.
  void Frame() {
    world->Frame(FRAME);
    list.Clear();
    UiRenderer::BuildFrame(*world, list);
  }
  int DrawCalls() const { return static_cast<int>(list.Batches().size()); }
  LevelMainUI& Ui() { return *manager->levelUI; }
};

// Collecting as the road would: every 20th frame a note, every 90th a coin, each counted up and floated.
void Collect(Game& g, int64_t frame) {
  if (frame % 20 == 0) {
    g.manager->attemptCash += 10;
    g.manager->attemptScore += 50;
    g.Ui().collectHud->CollectedCashText().InterpolateText(g.manager->attemptCash);
    g.Ui().scoreHud->UpdateRankNow(g.manager->attemptScore, true);
  }
  if (frame % 90 == 0) {
    g.manager->attemptGold += 1;
    g.manager->attemptScore += 250;
    g.Ui().collectHud->CollectedGoldText().InterpolateText(g.manager->attemptGold);
    g.Ui().scoreHud->UpdateRankNow(g.manager->attemptScore, true);
  }
}

void BM_HudWhileDriving(benchmark::State& state) {
  Game g;
  // Amounts whose digit count stays the same while measured: a number gaining a digit grows the
  // interface's draw list once, which is warming up, not a cost per frame.
  g.manager->attemptCash = 100000;
  g.manager->attemptGold = 1000;
  g.manager->attemptScore = 1000000;
  int64_t frame = 0;
  for (; frame < 600; ++frame) Collect(g, frame), g.Frame();  // warm: every pooled text has flown
  const long long before = AllocationCounter::Count();
  long long frames = 0;
  int maxCalls = 0;
  const bool quiet = std::getenv("KORVANE_BENCH_NO_COLLECT") != nullptr;
  for (auto _ : state) {
    if (!quiet) Collect(g, frame);
    ++frame;
    g.Frame();
    maxCalls = std::max(maxCalls, g.DrawCalls());
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / frames : 0;
  state.counters["drawCalls"] = maxCalls;
  std::printf("HUD while driving: %lld frames, %lld allocations once warm, at most %d interface draw calls\n", frames,
              allocs, maxCalls);
}
BENCHMARK(BM_HudWhileDriving)->Unit(benchmark::kMicrosecond);

void BM_Results(benchmark::State& state) {
  Game g;
  g.manager->attemptCash = 340;
  g.manager->attemptGold = 4;
  g.manager->attemptScore = 2750;
  g.manager->Player()->indestructable = false;
  g.manager->Player()->Crash(false);
  while (!g.Ui().levelEndPopup->Shown()) g.Frame();
  for (int i = 0; i < 120; ++i) g.Frame();  // the count-ups end
  const long long before = AllocationCounter::Count();
  long long frames = 0;
  for (auto _ : state) {
    // The count-ups again, as after a doubling.
    if (frames % 120 == 0) g.Ui().levelEndPopup->UpdateTotalCashAndGoldText();
    g.Frame();
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / frames : 0;
  state.counters["drawCalls"] = g.DrawCalls();
  std::printf("results: %lld frames, %lld allocations once warm, %d interface draw calls\n", frames, allocs,
              g.DrawCalls());
}
BENCHMARK(BM_Results)->Unit(benchmark::kMicrosecond);

void BM_DrawCallsOfEachScreen(benchmark::State& state) {
  Game g;
  int hud = 0, settings = 0, pause = 0, results = 0;
  for (auto _ : state) {
    g.Frame();
    hud = g.DrawCalls();
    g.Ui().settingsUI->ShowSettings();
    g.Frame();
    settings = g.DrawCalls();
    g.Ui().settingsUI->HideSettings();
    g.world->PostApplicationPause(true);
    g.Frame();
    pause = g.DrawCalls();
    if (PauseUI* p = g.world->FindObjectOfType<PauseUI>()) p->Hide();
    g.Ui().levelEndPopup->Show();
    g.Frame();
    results = g.DrawCalls();
    g.Ui().levelEndPopup->Hide();
  }
  state.counters["hud"] = hud;
  state.counters["settings"] = settings;
  state.counters["pause"] = pause;
  state.counters["results"] = results;
  std::printf("interface draw calls: HUD %d, settings popup %d, pause screen %d, results %d\n", hud, settings, pause,
              results);
}
BENCHMARK(BM_DrawCallsOfEachScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
