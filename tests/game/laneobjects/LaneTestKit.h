// A small world for the lane-object tests: physics with the game's layer rows, a floor, the five main
// lanes, plain templates of every lane-object kind, and a probe body that strikes like a vehicle.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/LaneBlock.h"
#include "game/laneobjects/LaneDecal.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/laneobjects/MeshSwap.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/road/Lane.h"
#include "game/services/GameManager.h"

namespace Korvane::LaneTest {

// Tests count time in frames of this length: 60 of them make one second, so Frame(180) is three
// seconds.
constexpr float FRAME = 1.f / 60.f;
constexpr float STEP = 0.02f;
inline const Vector3 BLOCK_SIZE{2.f, 1.f, 0.5f};

// The centre of a lane, counted from 1, with lanes 4.5 apart: lane 1 lies at -9, lane 3 at 0 and
// lane 5 at 9.
inline float LaneX(int number) { return -9.f + 4.5f * static_cast<float>(number - 1); }
inline int Layer(const char* name) { return Physics::NameToLayer(name); }

// Meshes and materials told apart by identity: the base look, the broken one and the burnt one.
struct Meshes {
  // Both boxes stand on y = 0: this one is 1 high around 0.5, the broken one 0.4 high around 0.2.
  // A change of mesh therefore leaves the base where it was.
  MeshPtr base = MeshBuilder().Box(Vector3(0, 0.5f, 0), BLOCK_SIZE).Build("base");
  MeshPtr broken = MeshBuilder().Box(Vector3(0, 0.2f, 0), Vector3(2.f, 0.4f, 0.5f)).Build("broken");
  MaterialPtr plain = Material::Create("Unlit/Color", "plain");
  MaterialPtr burnt = Material::Create("Unlit/Color", "burnt");
  // Built at the first call and kept for the whole run. Templates and tests get the same pointers,
  // which is what lets a test compare looks with a plain equality check.
  static const Meshes& Get() {
    static Meshes m;
    return m;
  }
};

// Gives a block both of its looks: the renderer is listed with its plain and burnt materials, and
// the mesh swap gets the whole and the broken mesh.
inline void AddSwap(SceneObject& root) {
  root.AddComponent<MeshFilter>()->SetSharedMesh(Meshes::Get().base);
  auto* renderer = root.AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(Meshes::Get().plain);
  root.AddComponent<MaterialSwap>()->burnableRenderers.emplace_back(renderer, Meshes::Get().plain, Meshes::Get().burnt);
  auto* swap = root.AddComponent<MeshSwap>();
  swap->baseMesh = Meshes::Get().base;
  swap->otherMesh = Meshes::Get().broken;
}

// A light block: a dynamic body standing on its base.
inline void BuildBlock(SceneObject& root) {
  root.SetLayer(Layer("Obstacle"));
  AddSwap(root);
  auto* body = root.AddComponent<RigidBody>();
  // The expected pushes in the block tests rest on this mass: an impulse of 1 on a mass of 10
  // gives 0.1 m/s.
  body->SetMass(10);
  auto* box = root.AddComponent<BoxCollider>();
  box->SetSize(BLOCK_SIZE);
  // Raised by half its height, the box has its bottom at the object's origin, so a block placed at
  // y = 0 stands exactly on the floor.
  box->SetCenter(Vector3(0, BLOCK_SIZE.y / 2, 0));
  root.AddComponent<GhostColliders>();
  root.AddComponent<LaneBlock>();
}

// Same look and size as the light block but without a RigidBody, so nothing can throw it. Its
// shadow is a child with its own renderer, which the block switches apart from its mesh.
inline void BuildStaticBlock(SceneObject& root) {
  root.SetLayer(Layer("Obstacle"));
  AddSwap(root);
  auto* box = root.AddComponent<BoxCollider>();
  box->SetSize(BLOCK_SIZE);
  box->SetCenter(Vector3(0, BLOCK_SIZE.y / 2, 0));
  root.AddComponent<GhostColliders>();
  auto* block = root.AddComponent<StaticLaneBlock>();
  block->causeVehicleCrash = true;
  SceneObject* shadow = root.GetWorld().CreateObject("Shadow", &root);
  shadow->AddComponent<MeshFilter>()->SetSharedMesh(Meshes::Get().base);
  block->blobShadowRenderer = shadow->AddComponent<MeshRenderer>();
}

// A decal gets a look and no collider, so bodies cannot strike it.
inline void BuildDecal(SceneObject& root) {
  root.AddComponent<MeshFilter>()->SetSharedMesh(Meshes::Get().base);
  root.AddComponent<MeshRenderer>();
  root.AddComponent<LaneDecal>();
}

// The pickup component is the only difference between the kinds. The sphere is a trigger, so it
// reports overlaps without stopping anything.
template <class T>
void BuildPickup(SceneObject& root) {
  root.SetLayer(Layer("Pickup"));
  auto* trigger = root.AddComponent<SphereCollider>();
  trigger->SetRadius(0.75f);
  trigger->SetIsTrigger(true);
  root.AddComponent<T>();
}

// Strikes like a road vehicle: on a contact faster than 3 m/s with something that listens, it tells it
// along its own travel.
class StrikerProbe : public Component {
 public:
  bool isPlayer = true;
  int contacts = 0;
  int hits = 0;
  std::vector<SceneObject*> touched;  // the other side of every contact
  void OnContactEnter(const Contact& c) override {
    ++contacts;
    // The root is recorded, not the object that carries the collider, so Touched has to be asked
    // about a root object.
    touched.push_back(&c.OtherRoot());
    // Slow contacts still count in contacts and touched, but reach no listener. The early return
    // also keeps a zero velocity away from the normalizing below.
    if (Math::Magnitude(c.relativeVelocity) <= 3.f) return;
    if (auto* listener = c.OtherObject().GetComponent<IVehicleHitListner>()) {
      ++hits;
      // The negated relative velocity points along the probe's travel: driving at +35 into a block
      // at rest gives (0, 0, 1).
      listener->OnHitByVehicle(Math::Normalized(-c.relativeVelocity), isPlayer);
    }
  }
  bool Touched(const SceneObject& o) const { return std::find(touched.begin(), touched.end(), &o) != touched.end(); }
};

// Drives its kinematic body along +z at a fixed speed, one move per physics step.
class ProbeDriver : public Component {
 public:
  float speed = 35.f;
  // Not owned; while it is null the driver moves nothing.
  RigidBody* body = nullptr;
  void OnFixedStep() override {
    // With a step of 0.02 s, a speed of 35 moves the body 0.7 per step. A negative speed drives it
    // towards -z.
    if (body) body->MovePosition(body->Position() + Vector3(0, 0, speed * Time::FixedDeltaTime()));
  }
};

class LaneWorld : public ::testing::Test {
 protected:
  // Clock, random seed, layers and game manager are global and outlive a test, so they are reset
  // before anything is built. The lane-object layer rows go in after the matrix reset, which would
  // otherwise wipe them.
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(7);
    Physics::ResetLayerNames();
    Physics::ResetLayerCollisionMatrix();
    Physics::SetQueriesHitBackfaces(false);
    Management::GameManager::Reset();
    LaneObjectLayers::Apply();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    SceneObject* floor = world->CreateObject("Floor");
    floor->SetLayer(Layer("Floor"));
    // With a height of 1 the floor's top is at y = 0. It runs from z = -100 to 500, and its width
    // of 22.5 is five lanes of 4.5.
    floor->SetPosition(Vector3(0, -0.5f, 200));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(22.5f, 1, 600));
    for (int n = 1; n <= 5; ++n) {
      // Lane n sits in slot n - 1, so lane 3 is lanes[2].
      Lane& lane = lanes[static_cast<size_t>(n - 1)];
      lane = Lane(n, false, Flow::Negative);
      lane.spawnPosition = Vector3(LaneX(n), 0, 300);
      lane.despawnPosition = Vector3(LaneX(n), 0, -20);
    }
  }
  void TearDown() override {
    // The physics was built on a reference to the world, so it has to go first.
    physics.reset();
    world.reset();
    Physics::ResetLayerCollisionMatrix();
    Management::GameManager::Reset();
  }

  // A pooled member as the pool leaves it: made, then parked.
  template <class T>
  T* Make(const Template& tpl) {
    T* t = world->Instantiate(tpl)->GetComponent<T>();
    EXPECT_NE(t, nullptr);
    if (t) {
      t->SetTemplate(&tpl);
      t->Despawn();
    }
    return t;
  }

  // A kinematic box on the given layer (the Player layer by default) with a striker probe.
  StrikerProbe* Striker(const Vector3& position, const char* layer = "Player", float speed = 35.f,
                        const Vector3& size = Vector3(1.8f, 1.2f, 4.f)) {
    SceneObject* o = world->CreateObject("striker");
    o->SetLayer(Layer(layer));
    o->SetPosition(position);
    auto* body = o->AddComponent<RigidBody>();
    // Kinematic and without gravity, the striker moves only by its driver, so a struck block
    // cannot slow it or turn it aside.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    // The extra 0.05 keeps the box clear of the floor: a height of 1.2 spans 0.05 to 1.25.
    box->SetCenter(Vector3(0, size.y / 2 + 0.05f, 0));
    auto* driver = o->AddComponent<ProbeDriver>();
    driver->body = body;
    driver->speed = speed;
    return o->AddComponent<StrikerProbe>();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // The condition is checked before each frame and once more after the last, so one that already
  // holds runs no frame. The default limit is ten seconds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::array<Lane, 5> lanes;
  Template block{"Block", BuildBlock};
  Template staticBlock{"StaticBlock", BuildStaticBlock};
  Template decal{"Decal", BuildDecal};
  Template valuable{"Valuable", BuildPickup<ValuablePickup>};
  Template ability{"Ability", BuildPickup<AbilityPickup>};
};

}  // namespace Korvane::LaneTest
