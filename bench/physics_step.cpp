// One physics step of a road-sized scene through the engine's physics world, against the same bodies in a
// bare Bullet world configured alike: a floor, 40 kinematic vehicles of 4 boxes moving along five lanes
// (one of them the player), 10 dynamic blocks and 150 trigger pickups that only the player reaches.
// Prints both step times and their ratio (goal: at most 1.3, and under 1 ms).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/road/MainLanes.h"

// Every allocation, ours through operator new and the library's through its allocator hook, is counted so
// that the steady state can be shown to allocate nothing.
namespace {
// The count is only read as a difference between two loads around a timed loop, so relaxed order
// is enough: no other memory is published through it.
std::atomic<int64_t> allocations{0};
// Returns null on failure and leaves the response to the caller: the throwing operator new turns
// it into bad_alloc, the nothrow forms pass it on.
void* CountedMalloc(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }
}  // namespace

void* operator new(size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
  // request asks for one byte.
  void* p = CountedMalloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
// Forwards to the single-object form, which does the counting, so an array counts once.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size ? size : 1); }
void* operator new(size_t size, std::align_val_t align) {
  size_t a = static_cast<size_t>(align);
  allocations.fetch_add(1, std::memory_order_relaxed);
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 40
  // bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and from aligned_alloc is both released by free, so the sized, aligned and
// nothrow forms below can ignore their extra arguments.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace Korvane;

constexpr float kStep = 0.02f;
// Lanes times vehicles per lane gives the 40 vehicles that BM_Raycast cycles through with a
// literal 40; change them together.
constexpr int kLanes = 5;
constexpr int kVehiclesPerLane = 8;
constexpr int kBlocks = 10;
constexpr int kPickupsPerLane = 30;
constexpr float kRoadLength = 600.f;
// Lies 10 short of the floor's end, so a vehicle reaching 2 ahead of its centre turns back while
// still over the floor.
constexpr float kWrapAt = 590.f;
// At 0.02 s a step this is 3 s of simulated time, run by both scene constructors before anything
// is measured.
constexpr int kWarmUpSteps = 150;

// Lanes count from 0 here and are passed to MainLanes as 1 to 5.
float LaneX(int lane) { return MainLanes::X(lane + 1); }
// Gives 15, 20, 25, 30 and 35 by lane, or 0.3 to 0.7 of travel per step, so neighbouring lanes
// keep sliding past each other.
float LaneSpeed(int lane) { return 15.f + 5.f * static_cast<float>(lane); }

// The four boxes of a vehicle: two body halves and two axles that touch the road.
struct Part {
  // Full sizes, relative to a vehicle origin at road height. The bare world halves them, as Bullet
  // boxes take half extents.
  Vector3 center, size;
};
// The axles are 0.5 high and centred at 0.25, so their undersides lie at y = 0, flush with the top
// of the floor. The body halves start at 0.4 and meet at z = 0.
const Part kParts[4] = {{{0, 0.9f, 1}, {2, 1, 2}},
                        {{0, 0.9f, -1}, {2, 1, 2}},
                        {{0, 0.25f, 1.3f}, {2, 0.5f, 0.6f}},
                        {{0, 0.25f, -1.3f}, {2, 0.5f, 0.6f}}};

// The matrix is shared static state, and each scene sets it up anew. The bare scene must do so
// before it asks for masks, which are read from this matrix.
void SetUpLayers() {
  Physics::ResetLayerCollisionMatrix();
  int pickup = Physics::NameToLayer("Pickup");
  // Pickups ignore each other as well as the floor and traffic, so the 150 of them form pairs with
  // the player alone.
  for (int l = 0; l < Physics::LAYER_COUNT; ++l)
    if (l != Physics::NameToLayer("Player")) Physics::IgnoreLayerCollision(pickup, l);
}

struct VehicleState {
  float x, z, speed;
};

// Filled lane by lane, so index 0 is the first vehicle of lane 0, which both scenes make the
// player. Centres in a lane are 14 apart and vehicles 4 long, so they start clear of each other.
std::vector<VehicleState> InitialVehicles() {
  std::vector<VehicleState> v;
  for (int lane = 0; lane < kLanes; ++lane)
    for (int i = 0; i < kVehiclesPerLane; ++i)
      v.push_back({LaneX(lane), 10.f + 14.f * static_cast<float>(i) + 3.f * static_cast<float>(lane), LaneSpeed(lane)});
  return v;
}

// Advances a vehicle one step; true when it wrapped back to the start of the road (a teleport).
bool Advance(VehicleState& v) {
  v.z += v.speed * kStep;
  if (v.z > kWrapAt) {
    // Subtracts 580 instead of setting 10, which keeps the overshoot: 590.4 becomes 10.4. Vehicles
    // of a lane thus keep their spacing across the wrap.
    v.z -= kWrapAt - 10.f;
    return true;
  }
  return false;
}

// ---- the engine's world ----

struct EngineScene {
  // Declared before the physics world, which is built from a reference to it.
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  // Borrowed pointers, parallel to states: entry i of both describes the same vehicle.
  std::vector<RigidBody*> vehicles;
  std::vector<VehicleState> states;

  EngineScene() {
    Time::Clock::Reset();
    SetUpLayers();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    int floorLayer = Physics::NameToLayer("Floor");
    SceneObject* floor = world->CreateObject("floor");
    floor->SetLayer(floorLayer);
    // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0; in z it runs from 0 to 600.
    floor->SetPosition(Vector3(0, -0.5f, kRoadLength * 0.5f));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(22.5f, 1, kRoadLength));

    states = InitialVehicles();
    for (size_t i = 0; i < states.size(); ++i) {
      int layer = Physics::NameToLayer(i == 0 ? "Player" : "Vehicle");
      SceneObject* car = world->CreateObject("vehicle");
      car->SetLayer(layer);
      car->SetPosition(Vector3(states[i].x, 0, states[i].z));
      for (const Part& p : kParts) {
        // The boxes sit on child objects while the rigid body goes on the car, which corresponds
        // to the single compound body of the bare world.
        SceneObject* part = world->CreateObject("part", car);
        part->SetLayer(layer);
        part->SetLocalPosition(p.center);
        part->AddComponent<BoxCollider>()->SetSize(p.size);
      }
      auto* rb = car->AddComponent<RigidBody>();
      // Kinematic, since Step dictates the vehicle's place and neither contacts nor gravity may
      // alter it.
      rb->SetKinematic(true);
      rb->SetUseGravity(false);
      vehicles.push_back(rb);
    }
    int obstacle = Physics::NameToLayer("Obstacle");
    for (int i = 0; i < kBlocks; ++i) {
      SceneObject* block = world->CreateObject("block");
      block->SetLayer(obstacle);
      // Even blocks stand at x = -6.75 and odd ones at 2.25, with z running from 40 to 490 in
      // steps of 50. The bare scene repeats these numbers and must stay equal.
      block->SetPosition(Vector3(i % 2 ? 2.25f : -6.75f, 0.5f, 40.f + 50.f * static_cast<float>(i)));
      block->AddComponent<BoxCollider>();
      block->AddComponent<RigidBody>();
    }
    int pickup = Physics::NameToLayer("Pickup");
    for (int lane = 0; lane < kLanes; ++lane)
      for (int i = 0; i < kPickupsPerLane; ++i) {
        SceneObject* p = world->CreateObject("pickup");
        p->SetLayer(pickup);
        // Each lane's row runs from z = 20 to 20 + 19 * 29 = 571, short of the wrap point.
        p->SetPosition(Vector3(LaneX(lane), 0.5f, 20.f + 19.f * static_cast<float>(i)));
        p->AddComponent<BoxCollider>()->SetIsTrigger(true);
      }
    // Growth of buffers and first contacts fall in here, before a benchmark takes its starting
    // allocation count.
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  ~EngineScene() {
    // The physics world refers to the scene world, so it has to go first.
    physics.reset();
    world.reset();
  }
  void Step() {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      RigidBody* rb = vehicles[i];
      // Advance changes the state, so it runs exactly once per vehicle, before the position is
      // read. A wrap is placed directly, because a move would carry the vehicle 580 back through
      // the traffic in one step.
      if (Advance(states[i])) rb->SetPosition(Vector3(states[i].x, 0, states[i].z));
      else rb->MovePosition(Vector3(states[i].x, 0, states[i].z));
    }
    physics->PhysicsStep(kStep);
  }
};

// ---- the bare world ----

struct BareScene {
  // Order matters: the dispatcher takes the address of config and the world those of all four.
  // Members die in reverse, so the world goes before the parts it points to.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  // Declared after the shapes and therefore destroyed before them, so no object outlives the shape
  // it uses.
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> vehicles;
  std::vector<VehicleState> states;

  // One bit per layer. Bullet keeps a pair only if each side's group is in the other's mask, so
  // the layer matrix carries over directly.
  static int Group(const char* layer) { return 1 << Physics::NameToLayer(layer); }
  static int Mask(const char* layer) {
    return static_cast<int>(Physics::LayerCollisionMask(Physics::NameToLayer(layer)));
  }

  BareScene() {
    SetUpLayers();
    world.setGravity(btVector3(0, -9.81f, 0));
    // Limits the bounding box refresh to active objects, which is why the floor and pickups are
    // put to sleep after being added: they never move, and new collision objects start out active.
    world.setForceUpdateAllAabbs(false);
    auto* floorShape = new btBoxShape(btVector3(11.25f, 0.5f, kRoadLength * 0.5f));
    shapes.emplace_back(floorShape);
    auto* floor = new btCollisionObject();
    floor->setCollisionShape(floorShape);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, kRoadLength * 0.5f)));
    floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    objects.emplace_back(floor);
    world.addCollisionObject(floor, Group("Floor"), Mask("Floor"));
    floor->forceActivationState(ISLAND_SLEEPING);

    states = InitialVehicles();
    for (size_t i = 0; i < states.size(); ++i) {
      const char* layer = i == 0 ? "Player" : "Vehicle";
      // False leaves out the compound's own bounding box tree, so its four children are tested
      // without one.
      auto* compound = new btCompoundShape(false);
      shapes.emplace_back(compound);
      for (const Part& p : kParts) {
        auto* box = new btBoxShape(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
        shapes.emplace_back(box);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(p.center.x, p.center.y, p.center.z)),
                                box);
      }
      // Mass 0 with no motion state: Bullet reads the pose straight from the world transform that
      // Step writes.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, compound);
      auto* rb = new btRigidBody(info);
      // Replaces the static flag that mass 0 brings. It must precede addRigidBody, which puts
      // static bodies to sleep and keeps them off its list of moving ones.
      rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(states[i].x, 0, states[i].z)));
      // Bullet derives a kinematic body's velocity from the change since this transform. Without
      // this line the first step would see a jump from the origin.
      rb->setInterpolationWorldTransform(rb->getWorldTransform());
      objects.emplace_back(rb);
      world.addRigidBody(rb, Group(layer), Mask(layer));  // explicit groups: kinematic pairs are kept
      vehicles.push_back(rb);
    }
    auto* blockShape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    shapes.emplace_back(blockShape);
    for (int i = 0; i < kBlocks; ++i) {
      btVector3 inertia;
      // For a unit cube of mass 1 this gives 1/6 about each axis. Left at the default of zero, the
      // block could never rotate.
      blockShape->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, blockShape, inertia);
      auto* rb = new btRigidBody(info);
      rb->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        btVector3(i % 2 ? 2.25f : -6.75f, 0.5f, 40.f + 50.f * static_cast<float>(i))));
      objects.emplace_back(rb);
      world.addRigidBody(rb, Group("Obstacle"), Mask("Obstacle"));
    }
    // One shape serves all 150 pickups, as blockShape serves all blocks; the shapes list owns it
    // once.
    auto* pickupShape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    shapes.emplace_back(pickupShape);
    for (int lane = 0; lane < kLanes; ++lane)
      for (int i = 0; i < kPickupsPerLane; ++i) {
        auto* p = new btCollisionObject();
        p->setCollisionShape(pickupShape);
        p->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                         btVector3(LaneX(lane), 0.5f, 20.f + 19.f * static_cast<float>(i))));
        // No contact response makes it a trigger: overlaps are detected but push nothing.
        p->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        objects.emplace_back(p);
        world.addCollisionObject(p, Group("Pickup"), Mask("Pickup"));
        p->forceActivationState(ISLAND_SLEEPING);
      }
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  ~BareScene() {
    // The objects are destroyed before the world, whose destructor still walks the ones it holds,
    // so they are taken out here first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Step() {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      btRigidBody* rb = vehicles[i];
      bool wrapped = Advance(states[i]);
      btTransform t(btQuaternion::getIdentity(), btVector3(states[i].x, 0, states[i].z));
      rb->setWorldTransform(t);
      // Start and end of the motion become equal, so a wrap yields zero velocity. Otherwise 580 in
      // 0.02 s would count as 29,000 per second and be passed on to whatever the vehicle touches.
      if (wrapped) rb->setInterpolationWorldTransform(t);
      // Activation has to be forced, as Bullet ignores a plain request for kinematic bodies.
      // Asleep, the vehicle would miss its bounding box refresh.
      rb->activate(true);
    }
    // Zero substeps selects Bullet's variable step: exactly one step of kStep per call, with no
    // time carried over.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// Constructed during static initialisation, before main, so that scenes allocate and free through
// the same pair of functions.
struct CountLibraryAllocations {
  CountLibraryAllocations() { btAlignedAllocSetCustom(CountedMalloc, CountedFree); }
} countLibraryAllocations;

void BM_EngineStep(benchmark::State& state) {
  EngineScene scene;
  // Taken after the scene is built and warmed up, so only the steps of the loop count.
  int64_t before = allocations.load();
  int64_t steps = 0;
  for (auto _ : state) {
    scene.Step();
    ++steps;
  }
  int64_t made = allocations.load() - before;
  // A snapshot after the last step, not an average.
  state.counters["touching_pairs"] = scene.physics->GetStats().touchingPairs;
  state.counters["allocs_per_step"] = steps ? static_cast<double>(made) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
  BareScene scene;
  int64_t before = allocations.load();
  int64_t steps = 0;
  for (auto _ : state) {
    scene.Step();
    ++steps;
  }
  int64_t made = allocations.load() - before;
  // A manifold can exist without a contact point, so this need not equal touching_pairs.
  state.counters["manifolds"] = scene.dispatcher.getNumManifolds();
  state.counters["allocs_per_step"] = steps ? static_cast<double>(made) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_BareStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in one loop, so that both figures come from the same conditions.
void BM_EngineVersusBare(benchmark::State& state) {
  EngineScene engine;
  BareScene bare;
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, bareSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine.Step();
    // Ends the engine's span and starts the bare world's. The benchmark's own time covers both
    // steps, so the separate figures come from the counters.
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++steps;
  }
  if (steps == 0) return;
  state.counters["engine_ms"] = engineSeconds * 1e3 / static_cast<double>(steps);
  state.counters["bare_ms"] = bareSeconds * 1e3 / static_cast<double>(steps);
  // Total over total, so long steps weigh in fully; 1.2 means the engine took 20 percent longer.
  state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
}
BENCHMARK(BM_EngineVersusBare)->Unit(benchmark::kMicrosecond);

// Casts as the game makes them every frame: look-ahead rays, wheel rays and floor probes.
void BM_Raycast(benchmark::State& state) {
  EngineScene scene;
  uint32_t mask = Physics::GetMask("Vehicle", "Obstacle", "Player");
  int i = 0;
  for (auto _ : state) {
    // Moves to another vehicle on each cast, so hits and misses mix. The scene is not stepped
    // here, so the states stay as warm-up left them.
    const VehicleState& v = scene.states[static_cast<size_t>(i++ % 40)];
    RaycastHit hit;
    // The ray starts 0.1 beyond the vehicle's own front, so it cannot hit itself. The next one in
    // the lane has its rear 12 ahead of this centre, a hit at 9.9 of the 15 allowed; the lane's
    // leader finds none.
    benchmark::DoNotOptimize(
        Physics::Raycast(Vector3(v.x, 0.5f, v.z + 2.1f), Vector3(0, 0, 1), hit, 15.f, mask, QueryTriggers::Ignore));
  }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// Taking in scene changes when nothing moved: the floor under every cast, and under every step.
void BM_SyncTransforms(benchmark::State& state) {
  EngineScene scene;
  // Nothing changes between calls, so each one measures the bare cost of finding that out.
  for (auto _ : state) scene.physics->SyncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
