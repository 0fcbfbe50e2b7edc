// Per-frame cost of the abilities at their busiest: all six rockets of a launcher in flight (each
// launched again as soon as it ends, some on cars standing in their way) while the magnet pulls a
// road's worth of valuables into the car, with the game's own templates, headless. Prints the
// frame time's 50th and 99th percentiles (frameMsP99) and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/abilities/AbilityTemplates.h"
#include "content/laneobjects/LaneObjectTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/AbilityLayers.h"
#include "game/abilities/Magnet.h"
#include "game/abilities/Rocket.h"
#include "game/abilities/RocketProjectile.h"
#include "game/core/Pool.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

constexpr float FRAME = 1.f / 60.f;
constexpr int VALUABLES = 60;
constexpr int TARGETS = 4;

struct Scene {
  World world;
  PhysicsWorld physics{world};
  AudioSystem audio{world, AudioSystemOptions{AudioBackendKind::Null}};
  PlayerVehicle* player = nullptr;
  Rocket* rocket = nullptr;
  Magnet* magnet = nullptr;
  std::unique_ptr<Pool<ValuablePickup>> valuables;
  AbilityPickupInfo endless;  // the magnet's use, long enough for any run
  int next = 0;

  Scene() {
    Time::Clock::Reset();
    Random::Seed(3);
    LaneObjectLayers::Apply();
    AbilityLayers::Apply();
    AbilityTemplates::Register();
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetLayer(Physics::NameToLayer("Floor"));
    floor->SetPosition(Vector3(0, -0.5f, 1000));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(22.5f, 1, 2400));
    SceneObject* car = world.CreateObject("Player");
    car->SetLayer(Physics::NameToLayer("Player"));
    auto* body = car->AddComponent<RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = car->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1.9f, 1.4f, 4.4f));
    box->SetCenter(Vector3(0, 0.75f, 0));
    player = car->AddComponent<PlayerVehicle>();
    player->abilitySpawnPointTop = world.CreateObject("Top", car);
    player->abilitySpawnPointTop->SetLocalPosition(Vector3(0, 1.7f, -0.4f));
    // Cars standing in some rockets' way, far enough that most fly a while first.
    for (int i = 0; i < TARGETS; ++i) {
      SceneObject* t = world.CreateObject("Target");
      t->SetLayer(Physics::NameToLayer("Vehicle"));
      t->SetPosition(Vector3(0, 1, 150.f + 90.f * static_cast<float>(i)));
      t->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 2, 4));
    }
    valuables = std::make_unique<Pool<ValuablePickup>>(nullptr, VALUABLES,
                                                       TemplateRegistry::Find(LaneObjectTemplates::CASH_NOTE));
    rocket = world.Instantiate(*TemplateRegistry::Find(AbilityTemplates::ROCKET))->GetComponent<Rocket>();
    magnet = world.Instantiate(*TemplateRegistry::Find(AbilityTemplates::MAGNET))->GetComponent<Magnet>();
    endless = LaneObjectTemplates::MagnetInfo();
    endless.time = 1e9f;
    magnet->pickupInfo = &endless;
    magnet->valuablePool = valuables.get();
    magnet->playerVehicle = player;
    world.Frame(FRAME);
    rocket->Ready(player->AbilitySpawnPointTop());
    magnet->Ready(player->AbilitySpawnPointTop());
    magnet->StartRoutine(magnet->Run());
  }

  // Valuables back on the road within the magnet's reach as the car collects them, and every
  // rocket that ended launched again.
  void Refill() {
    for (int i = 0; i < VALUABLES; ++i) {
      ValuablePickup* v = (*valuables)[i];
      if (v->IsActive() && !v->PickedUp()) continue;
      v->Despawn();
      const float lane = static_cast<float>(next % 5) * 4.5f - 9.f;
      const float ahead = 6.f + static_cast<float>(next % 13);
      v->Spawn(Vector3(lane, 0.9f, ahead), Quaternion(1, 0, 0, 0));
      ++next;
    }
    magnet->UpdateAbilityTargets();
    for (RocketProjectile* p : rocket->RocketPool())
      if (p && !p->IsActive()) p->Spawn(Vector3(0, 1.f + static_cast<float>(next++ % 3) * 0.2f, 3));
  }

  int InFlight() const {
    int n = 0;
    for (const RocketProjectile* p : rocket->RocketPool()) n += p && p->IsActive() ? 1 : 0;
    return n;
  }
};

void BM_RocketsAndMagnetFrame(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 600; ++i) {  // warm up: every rocket has flown, hit and been relaunched
    s.Refill();
    s.world.Frame(FRAME);
  }
  std::vector<double> ms;
  ms.reserve(1 << 20);
  long long frames = 0, inFlight = 0;
  const long long before = AllocationCounter::Count();
  for (auto _ : state) {
    s.Refill();
    inFlight += s.InFlight();
    const auto t0 = std::chrono::steady_clock::now();
    s.world.Frame(FRAME);
    const auto t1 = std::chrono::steady_clock::now();
    if (ms.size() < ms.capacity()) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    ++frames;
  }
  const long long allocs = AllocationCounter::Count() - before;
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double p) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))];
  };
  const double perFrame = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  state.counters["frameMsP50"] = pct(0.5);
  state.counters["frameMsP99"] = pct(0.99);
  state.counters["allocsPerFrame"] = perFrame;
  std::printf(
      "rockets and magnet: %lld frames, %.2f rockets in flight on average, %d valuables pulled; frameMsP50 %.4f, "
      "frameMsP99 %.4f; %lld allocations once warm (%.4f per frame)\n",
      frames, frames ? static_cast<double>(inFlight) / static_cast<double>(frames) : 0.0, s.magnet->PullCount(),
      pct(0.5), pct(0.99), allocs, perFrame);
}
BENCHMARK(BM_RocketsAndMagnetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

BENCHMARK_MAIN();
