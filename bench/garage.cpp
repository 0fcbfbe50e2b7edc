// The garage: a frame with the turntable spinning under a finger (time and heap allocations per frame
// once warm, headless renderer), switching the shown car (resolving and drawing its skin, showing its
// damage, swapping materials, starting its "Switch"), a frame of the customise screen with its static
// moving, and frames of the door sequence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataPath.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/garage/CustomiseAreaButton.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/Swatch.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/VehicleSelection.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane {
namespace {

struct GarageWorld {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-garage";
  std::unique_ptr<World> world;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<RenderSystem> render;
  VehicleSelection* selection = nullptr;
  GarageControls* controls = nullptr;

  bool Open() {
    Log::SetStderrLevel(Log::Level::Warning);
    std::string error;
    if (!Content::LoadGameContent(error)) return false;
    std::filesystem::remove_all(dir);
    Platform::SetPersistentDataPathForTests(dir.string());
    Shader::ResetGlobals();
    Time::Clock::Reset();
    Management::GameManager::Reset();
    Screen::SetSize(540, 960);
    world = std::make_unique<World>();
    input = std::make_unique<InputSystem>();
    world->AddSystem(input.get());
    render = std::make_unique<RenderSystem>(std::make_unique<NullDevice>());
    world->AddSystem(render.get());
    Content::RegisterGameScenes(*world);
    world->LoadSceneNow(Management::SceneLoadManager::PERSISTENT_SCENE);
    world->LoadSceneAsync(Management::SceneLoadManager::GARAGE_SCENE);
    for (int i = 0; i < 60; ++i) world->Frame(1.f / 60.f);
    auto* main = world->FindObjectOfType<GarageMainUI>();
    selection = main ? main->vehicleSelection : nullptr;
    controls = main ? main->controls : nullptr;
    return selection != nullptr;
  }
  ~GarageWorld() {
    if (world) {
      world->RemoveSystem(render.get());
      world->RemoveSystem(input.get());
    }
    render.reset();
    world.reset();
    input.reset();
    Management::GameManager::Reset();
    Platform::SetPersistentDataPathForTests("");
    std::filesystem::remove_all(dir);
  }
};

void BM_GarageSpinningFrame(benchmark::State& state) {
  GarageWorld g;
  if (!g.Open()) {
    state.SkipWithError("the garage did not open");
    return;
  }
  // A finger drags back and forth across the turntable for as long as the benchmark runs.
  const Vector2 centre(270.f, 480.f);
  g.input->InjectBegan(0, centre);
  g.world->Frame(1.f / 60.f);
  int64_t frame = 0;
  float topSpeed = 0;
  auto drag = [&] {
    const float x = 120.f * std::sin(static_cast<float>(frame) * 0.2f);
    g.input->InjectMoved(0, centre + Vector2(x, 0));
    g.world->Frame(1.f / 60.f);
    topSpeed = std::max(topSpeed, std::fabs(g.controls->turnVehicleVelocity));
    ++frame;
  };
  for (int i = 0; i < 120; ++i) drag();  // warm
  const long long before = AllocationCounter::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    drag();
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["top_turn_speed"] = topSpeed;  // degrees per frame: the car did spin
  g.input->InjectEnded(0, centre);
  g.world->Frame(1.f / 60.f);
}
BENCHMARK(BM_GarageSpinningFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageSwitchCar(benchmark::State& state) {
  GarageWorld g;
  if (!g.Open()) {
    state.SkipWithError("the garage did not open");
    return;
  }
  // Every car owned, so each switch resolves and draws a whole skin.
  const int count = g.selection->VehicleCount();
  for (int i = 0; i < count; ++i) {
    g.selection->SelectVehicle(i);
    if (g.selection->Selected()->Status()) g.selection->Selected()->Status()->unlocked = true;
  }
  int next = 0;
  for (auto _ : state) {
    next = (next + 1) % count;
    g.selection->SelectVehicle(next);
  }
}
BENCHMARK(BM_GarageSwitchCar)->Unit(benchmark::kMicrosecond);

// A frame of the customise screen on the glass area: three target places and most of the grid show
// moving static, the sort arrow and the highlights follow their targets.
void BM_CustomiseFrame(benchmark::State& state) {
  GarageWorld g;
  if (!g.Open()) {
    state.SkipWithError("the garage did not open");
    return;
  }
  auto* main = g.world->FindObjectOfType<GarageMainUI>();
  main->OnCustomiseButtonClick();
  CustomiseUI* ui = main->customiseUI;
  for (CustomiseAreaButton* b : ui->customiseAreaButtons)
    if (b->Area() == CustomiseArea::Windows) b->Select();
  ui->ToggleAssignSwatchSort();  // the arrow turns
  int followers = 0;
  for (Swatch* s : ui->assignSwatches) followers += s->FollowingNoise() ? 1 : 0;
  for (int i = 0; i < 120; ++i) g.world->Frame(1.f / 60.f);  // warm
  const long long before = AllocationCounter::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    g.world->Frame(1.f / 60.f);
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["static_places"] = followers;
}
BENCHMARK(BM_CustomiseFrame)->Unit(benchmark::kMicrosecond);

// Frames of the garage door going down and up, again and again (the timeline, its signals and the
// prize screen that follows).
void BM_GarageDoorFrame(benchmark::State& state) {
  GarageWorld g;
  if (!g.Open()) {
    state.SkipWithError("the garage did not open");
    return;
  }
  auto* main = g.world->FindObjectOfType<GarageMainUI>();
  UnlockManager* unlock = main->unlockManager;
  auto frame = [&] {
    if (!unlock->PlayingGarageTimeline()) unlock->PlayOpenGarageTimeline();
    g.world->Frame(1.f / 60.f);
  };
  for (int i = 0; i < 400; ++i) frame();  // warm: two whole sequences
  const long long before = AllocationCounter::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_GarageDoorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
