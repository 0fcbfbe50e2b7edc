// A small world for the traffic tests: physics, a silent audio device, a long floor, the five main
// lanes, a 3-lane junction and a 2-track railway crossing ahead, plain box vehicles as templates
// (a traffic car, a police car with a siren, a train) and a level that names them, with the vehicle
// manager on its scene object.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/damage/Damage.h"
#include "game/damage/DamageTrigger.h"
#include "game/flow/LevelManager.h"
#include "game/fx/MaterialSwap.h"
#include "game/fx/SoundGroup.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/level/Level.h"
#include "game/road/Junction.h"
#include "game/road/Railway.h"
#include "game/services/GameManager.h"
#include "game/skins/VehicleColorPreset.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/Siren.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::TrafficTest {

constexpr float FRAME = 1.f / 60.f;
constexpr float SPAWN_Z = 200.f, DESPAWN_Z = -20.f;  // the main lanes' spawn and despawn lines
constexpr float JUNCTION_Z = 120.f, RAILWAY_Z = 160.f;
constexpr float CAR_LENGTH = 4.2f;
constexpr float RAY_HEIGHT = 0.6f;

// Lanes count from 1 and lie 4.5 apart around the middle: lane 1 is at -9, lane 3 at 0 and lane 5
// at 9.
inline float LaneX(int number) { return -9.f + 4.5f * static_cast<float>(number - 1); }

// Degrees between two rotations.
inline float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negative are the same rotation, hence fabs. Rounding can push the dot
  // product just above 1, where acos gives NaN, hence min. A dot of 0.7071 gives 45 degrees,
  // doubled to 90.
  const float d = std::min(1.f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2.f * std::acos(d));
}

// The rig convention: the body bone's x to the left, y forwards, z up.
inline Quaternion BoneRestRotation() {
  // The three vectors are the matrix columns, that is, where the bone's x, y and z point. The
  // third is the cross product of the first two, so this is a true rotation, as quat_cast
  // requires.
  return glm::quat_cast(glm::mat3(Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)));
}

inline DamageInfo& OneAreaDamage() {
  // Static because each car's Damage keeps its address. The record is shared, so a test that
  // changes it changes it for all cars and for later tests.
  static DamageInfo info = [] {
    DamageInfo d;
    d.damageGroups.resize(1);
    return d;
  }();
  return info;
}

inline AudioClipPtr Tone(const char* name) {
  // 2205 samples at 22050 a second make a clip a tenth of a second long.
  static std::vector<float> samples(2205, 0.1f);
  return AudioClip::FromFloats(name, samples, 1, 22050);
}

inline SoundGroup& CrashSounds() {
  static SoundGroup group("TestCrash", {Tone("crash")});
  return group;
}

inline const MaterialPtr& BaseLook() {
  static const MaterialPtr m = Material::Create("Standard", "TestPaint");
  return m;
}
inline const MaterialPtr& BurntLook() {
  static const MaterialPtr m = Material::Create("Standard", "TestBurnt");
  return m;
}

// The parts a traffic or chase car has: a kinematic body on the "Vehicle" layer, one body area that
// is also its collider, a body bone carrying one look-ahead ray out of its front, and a renderer.
inline void DressCar(SceneObject& root, RoadVehicle& vehicle) {
  World& world = root.GetWorld();
  const int layer = Physics::NameToLayer("Vehicle");
  SceneObject* bone = world.CreateObject("Body", &root);
  bone->SetLocalPosition(Vector3(0, 0.5f, 0));
  // The bone's axes differ from the root's, so points given to the bone have to be converted
  // first, as the ray origin below is.
  bone->SetLocalRotation(BoneRestRotation());
  SceneObject* area = world.CreateObject("Area", &root);
  area->SetLayer(layer);
  area->SetLocalPosition(Vector3(0, 0.8f, 0));
  area->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 1.2f, CAR_LENGTH));
  // Damage and MaterialSwap are used here without being added, so BodyAndDamage must have run on
  // the root before.
  root.GetComponent<Damage>()->bodytriggers.push_back(area->AddComponent<DamageTrigger>());
  area->AddComponent<MeshFilter>();
  auto* renderer = area->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(BaseLook());
  root.GetComponent<MaterialSwap>()->burnableRenderers.emplace_back(renderer, BaseLook(), BurntLook());
  vehicle.crashSounds = &CrashSounds();
  if (auto* traffic = dynamic_cast<TrafficVehicle*>(&vehicle)) {
    traffic->bodyBone = bone;
    // The ray starts at z 4.2 / 2 + 0.2 = 2.3, just past the front face of the car's own box at
    // 2.1. In the bone's axes, with the bone 0.5 up, the point becomes (0, 2.3, 0.1).
    traffic->frontRayOrigins.push_back(
        bone->InverseTransformPoint(root.TransformPoint(Vector3(0, RAY_HEIGHT, CAR_LENGTH / 2 + 0.2f))));
  }
}

inline void BodyAndDamage(SceneObject& root) {
  root.SetLayer(Physics::NameToLayer("Vehicle"));
  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(1000.f);
  // Kinematic: the car's own code moves it, and neither forces nor contacts push it.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  root.AddComponent<AudioSource>();
  root.AddComponent<Damage>()->info = &OneAreaDamage();
  root.AddComponent<GhostColliders>();
  root.AddComponent<MaterialSwap>();
}

// A paint job of one colour channel.
inline const CustomPaintJob& PlainPaint() {
  static const CustomPaintJob job = [] {
    CustomPaintJob j;
    j.usesChannel1 = true;
    return j;
  }();
  return job;
}

inline void BuildCar(SceneObject& root) {
  BodyAndDamage(root);
  auto* car = root.AddComponent<TrafficVehicle>();
  // The skin is stored by address, which stays good because PlainPaint keeps its job in a static.
  car->paintJobSkin = &PlainPaint();
  DressCar(root, *car);
}

inline void BuildPolice(SceneObject& root) {
  BodyAndDamage(root);
  auto* police = root.AddComponent<PoliceVehicle>();
  DressCar(root, *police);
  SceneObject* bar = root.GetWorld().CreateObject("LightBar", &root);
  bar->SetLocalPosition(Vector3(0, 1.5f, 0));
  auto* source = bar->AddComponent<AudioSource>();
  source->SetClip(Tone("siren"));
  source->SetLoop(true);
  bar->AddComponent<MeshFilter>();
  bar->AddComponent<MeshRenderer>();
  // Added last, when the bar already has its looping sound and its renderer.
  police->siren = bar->AddComponent<Siren>();
}

inline void BuildTrain(SceneObject& root) {
  root.SetLayer(Physics::NameToLayer("Vehicle"));
  auto* body = root.AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  root.AddComponent<Train>();
  SceneObject* car = root.GetWorld().CreateObject("Wagon", &root);
  car->SetLayer(Physics::NameToLayer("Vehicle"));
  // The box is 3.5 high and centred at 2, so it spans 0.25 to 3.75 above the track.
  car->SetLocalPosition(Vector3(0, 2.f, 0));
  car->AddComponent<BoxCollider>()->SetSize(Vector3(3.f, 3.5f, 20.f));
}

inline ReferenceColor Colour(int id) {
  ReferenceColor c;
  c.id = id;
  // Gives each id its own red: 1 to 4 make 40, 80, 120 and 160. The cast holds up to id 6, which
  // makes 240; 7 would wrap round to 24.
  c.color = Color32(static_cast<uint8_t>(40 * id), 90, 200, 255);
  return c;
}

// The records and templates of a level that can spawn every kind of vehicle.
struct Kit {
  Template car{"TestCar", BuildCar};
  Template police{"TestPolice", BuildPolice};
  Template train{"TestTrain", BuildTrain};
  ReferenceColor red = Colour(1), blue = Colour(2), glass = Colour(3), lamp = Colour(4);
  VehicleColorPreset redPreset, bluePreset;
  MainSpawnInfo main;
  JunctionSpawnInfo junctionInfo;
  RailwaySpawnInfo railwayInfo;
  TrafficSpawnInfo traffic;
  ChaseSpawnInfo chase;
  TrainSpawnInfo trains;
  Phase phase;
  Level level;

  // Links the records by address, so a Kit must not be copied or moved after this. TrafficWorld
  // keeps it on the heap for its whole life.
  Kit() {
    for (VehicleColorPreset* p : {&redPreset, &bluePreset}) {
      p->glassColor = &glass;
      p->lightColor1 = p->lightColor2 = &lamp;
    }
    redPreset.paintjobColor1 = &red;
    bluePreset.paintjobColor1 = &blue;
    traffic.templateObject = &car;
    // Only the red preset is listed. The blue one is complete but goes unused until a test adds
    // it.
    traffic.vehicleColors = {&redPreset};
    chase.templateObject = &police;
    trains.templateObject = &train;
    for (VehicleSpawnInfo* v : std::initializer_list<VehicleSpawnInfo*>{&traffic, &chase, &trains})
      v->canSpawnInLane1 = v->canSpawnInLane2 = v->canSpawnInLane3 = v->canSpawnInLane4 = v->canSpawnInLane5 = true;
    phase.mainModules = {&main};
    phase.junctionModules = {&junctionInfo};
    phase.railwayModules = {&railwayInfo};
    phase.flowJunctionLane1 = phase.flowJunctionLane2 = phase.flowJunctionLane3 = Flow::Positive;
    phase.flowRailwayLane1 = phase.flowRailwayLane2 = Flow::Positive;
    level.phases = {&phase};
    level.traffic = {&traffic};
    level.chaseInfo = {&chase};
    level.trains = {&trains};
    // The four speeds differ, so a vehicle's speed tells which setting it came from.
    level.positiveTrafficSpeed = 18;
    level.negativeTrafficSpeed = 14;
    level.trafficJunctionSpeed = 12;
    level.trainSpeeds = {25};
    level.trafficMainSpawnChance = level.trafficJunctionSpawnChance = level.chaseSpawnChance = level.trainSpawnChance =
        1;
  }
};

class TrafficWorld : public ::testing::Test {
 protected:
  // Clock, random numbers, layers and game manager are global and outlive a test, so they are
  // reset before anything is built. The lane object layers are applied after the layer resets,
  // which would otherwise undo them.
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(7);
    Physics::ResetLayerNames();
    Physics::ResetLayerCollisionMatrix();
    LaneObjectLayers::Apply();
    Management::GameManager::Reset();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    audio = std::make_unique<AudioSystem>(*world, AudioSystemOptions{AudioBackendKind::Null});
    SceneObject* floor = world->CreateObject("Floor");
    floor->SetLayer(Physics::NameToLayer("Floor"));
    // Centred half a unit down with a height of 1, so the road surface is at y 0. In z it runs
    // from -200 to 400, well past both the spawn and despawn lines.
    floor->SetPosition(Vector3(0, -0.5f, 100));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(200, 1, 600));
    SetMainFlows(Flow::Positive);
    kit = std::make_unique<Kit>();
    junction = MakeCrossing<Junction>("Junction", 3, JUNCTION_Z);
    railway = MakeCrossing<Railway>("Railway", 2, RAILWAY_Z);
  }

  // Audio and physics were built on the world, so they go before it. The kit is left until the
  // fixture itself is destroyed, so its records outlast the vehicles that point at them.
  void TearDown() override {
    manager = nullptr;
    audio.reset();
    physics.reset();
    world.reset();
    Management::GameManager::Reset();
  }

  // Main lanes with their lines at SPAWN_Z and DESPAWN_Z.
  static void SetMainFlows(Flow flow) {
    auto& lanes = Management::LevelManager::Lanes();
    for (int n = 1; n <= 5; ++n) {
      Lane& lane = lanes[static_cast<size_t>(n - 1)];
      // Replaces the whole lane, so nothing set on it earlier survives. The two lines are then
      // placed the same way for either flow.
      lane = Lane(n, false, flow);
      lane.spawnPosition = Vector3(LaneX(n), 0, SPAWN_Z);
      lane.despawnPosition = Vector3(LaneX(n), 0, DESPAWN_Z);
    }
  }
  static Lane& MainLane(int number) { return Management::LevelManager::Lanes()[static_cast<size_t>(number - 1)]; }

  template <class T>
  T* MakeCrossing(const char* name, int lanes, float z) {
    // Built as one piece, so its creation step sees the lane count.
    world->BeginConstruction();
    SceneObject* o = world->CreateObject(name);
    o->SetPosition(Vector3(0, 0, z));
    T* m = o->AddComponent<T>();
    m->laneCount = lanes;
    world->EndConstruction();
    return m;
  }

  // Builds the level's collections, then the manager and its pools.
  void Start() {
    // Call once per test, after any changes to the kit. The level's collections and the crossings'
    // lanes are ready before the manager is initialized from the level.
    kit->level.Initialize();
    junction->UpdateLanes(kit->phase);
    railway->UpdateLanes(kit->phase);
    SceneObject* o = world->CreateObject("Level");
    manager = o->AddComponent<Management::VehicleManager>();
    // The caps are copied here, before Initialize; changing cap or chaseCap after Start does not
    // reach the manager.
    manager->maxActiveTrafficVehicleCount = cap;
    manager->maxActiveChaseVehicleCount = chaseCap;
    manager->Initialize(&kit->level);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // Tests the condition before each frame, so one that already holds runs no frames. The default
  // limit of 600 frames is 10 seconds of game time, and the last return covers the final frame.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  template <class T>
  static std::vector<T*> Active(const Pool<T>* pool) {
    std::vector<T*> out;
    // A null pool gives an empty list. The pointers still belong to the pool, and a vehicle may go
    // inactive on any later frame.
    for (int i = 0; pool && i < pool->PoolObjectCount; ++i)
      if ((*pool)[i]->IsActive()) out.push_back((*pool)[i]);
    return out;
  }

  // A car of the pool put by hand in a lane, driving at `speed` in `direction`.
  TrafficVehicle* PlaceCar(Lane& lane, const Vector3& at, float speed, Flow direction, int index = -1) {
    // Needs Start to have run. An index picks that very car, whatever its state; without one the
    // pool must still have an inactive car, since the result is used at once.
    Pool<TrafficVehicle>* pool = manager->TrafficPool();
    TrafficVehicle* car = nullptr;
    if (index >= 0)
      car = (*pool)[index];
    else
      pool->TryGetInactiveFromPool(&kit->car, car);
    car->SetLane(&lane, speed, direction);
    // Main lanes run along z: 0 faces +z and 180 faces -z. Crossing lanes run along x: 90 faces +x
    // and -90 faces -x.
    const float yaw =
        lane.Crossing() ? (direction == Flow::Positive ? 90.f : -90.f) : (direction == Flow::Positive ? 0.f : 180.f);
    car->Spawn(at, Math::Euler(0, yaw, 0));
    return car;
  }

  // A box on the "Obstacle" layer standing in the road.
  SceneObject* Obstacle(const Vector3& at, const Vector3& size = Vector3(2.f, 1.5f, 1.f)) {
    SceneObject* o = world->CreateObject("Obstacle");
    o->SetLayer(Physics::NameToLayer("Obstacle"));
    // Raised by half its height, so the given point is where the box stands: at 1.5 high its
    // centre is 0.75 above it.
    o->SetPosition(at + Vector3(0, size.y / 2, 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<Kit> kit;
  Junction* junction = nullptr;
  Railway* railway = nullptr;
  // Null until Start, and owned by the world through its scene object, so it is never deleted
  // here.
  Management::VehicleManager* manager = nullptr;
  int cap = 4;
  int chaseCap = 2;
};

}  // namespace Korvane::TrafficTest
