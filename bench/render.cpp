// Renderer cost per frame: CPU time and draw calls for 2,000 objects of 20 meshes (instancing must
// batch them: at most 40 calls), on the headless device and on GL; and the offscreen frame time of the
// bent-road scene at 540 x 960 and 1080 x 1920 (glFinish each frame, as an offscreen swap does not
// wait). Heap allocations per frame once warm are counted (global operator new in this binary).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "content/testscene/BentRoadScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

GraphicsContext* Context(int w, int h) {
  static std::unique_ptr<GraphicsContext> ctx = [] {
    Log::SetStderrLevel(Log::Level::Warning);
    GraphicsOptions o;
    o.offscreen = true;
    o.vsync = false;
    return GraphicsContext::Create(o);
  }();
  if (ctx) ctx->SetSize(w, h);
  return ctx.get();
}

void BuildCrowd(World& world) {
  SceneObject* cam = world.CreateObject("camera");
  cam->SetPosition(Vector3(0, 30, -60));
  cam->SetEulerAngles(Vector3(25, 0, 0));
  cam->AddComponent<Camera>()->farClip = 400.f;
  MaterialPtr mat = Material::Create("Standard");
  std::vector<MeshPtr> meshes;
  for (int i = 0; i < 20; ++i)
    meshes.push_back(MeshBuilder().BevelBox(Vector3(0), Vector3(1.f + 0.05f * static_cast<float>(i)), 0.1f).Build("m"));
  for (int i = 0; i < 2000; ++i) {
    SceneObject* o = world.CreateObject("o");
    o->SetPosition(Vector3((static_cast<float>(i % 50) - 25.f) * 0.7f, 0, static_cast<float>(i / 50) * 2.f));
    o->AddComponent<MeshFilter>()->SetSharedMesh(meshes[i % 20]);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
}

// Runs frames of a scene on a device; reports draw calls, instances and allocations per frame.
void RunFrames(benchmark::State& state, World& world, RenderSystem& render, bool finish) {
  world.AddSystem(&render);
  for (int i = 0; i < 30; ++i) world.Frame(1.f / 60.f);  // warm: uploads, compiles, capacities
  long long before = AllocationCounter::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    world.Frame(1.f / 60.f);
    if (finish) render.Device().Finish();
    ++frames;
  }
  long long allocs = AllocationCounter::Count() - before;
  const RenderStats& s = render.Stats();
  state.counters["draw_calls"] = s.draw.drawCalls;
  state.counters["instances"] = s.draw.instances;
  state.counters["renderers_drawn"] = s.visibleRenderers;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["late_compiles"] = s.draw.lateCompiles;
  world.RemoveSystem(&render);
}

void BM_Crowd2000Headless(benchmark::State& state) {
  Shader::ResetGlobals();
  Time::Clock::Reset();
  Screen::SetSize(540, 960);
  World world;
  BuildCrowd(world);
  RenderSystem render(std::make_unique<NullDevice>());
  RunFrames(state, world, render, false);
}
BENCHMARK(BM_Crowd2000Headless)->Unit(benchmark::kMicrosecond);

void BM_Crowd2000Offscreen540x960(benchmark::State& state) {
  GraphicsContext* ctx = Context(540, 960);
  if (!ctx) {
    state.SkipWithError("no GL context");
    return;
  }
  Shader::ResetGlobals();
  Time::Clock::Reset();
  World world;
  BuildCrowd(world);
  RenderSystem render(ctx->CreateDevice());
  RunFrames(state, world, render, true);
}
BENCHMARK(BM_Crowd2000Offscreen540x960)->Unit(benchmark::kMillisecond);

void BM_BentRoadOffscreen(benchmark::State& state) {
  auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  GraphicsContext* ctx = Context(w, h);
  if (!ctx) {
    state.SkipWithError("no GL context");
    return;
  }
  Shader::ResetGlobals();
  Time::Clock::Reset();
  World world;
  TestScene::BuildBentRoad(world);
  RenderSystem render(ctx->CreateDevice());
  RunFrames(state, world, render, true);
}
BENCHMARK(BM_BentRoadOffscreen)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
