// A small world for driving tests: physics, input, a long floor, the five main lanes, and the
// player's car spawned in the middle lane with a saved status of its own.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/vehicles/PlayerCar.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/flow/LevelManager.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::DriveTestKit {

constexpr float FRAME = 1.f / 60.f;

// Lanes are numbered from 1 and lie 4.5 apart: lane 1 is at x = -9, lane 3 at 0 and lane 5 at 9.
inline float LaneX(int number) { return -9.f + 4.5f * static_cast<float>(number - 1); }

// Gives a test a car already moving at 35 in lane 3, with its physics and input. The fixture owns
// the systems and the saved status, while the car belongs to the world and is just pointed at.
class DriveWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock, the random numbers, the layer names and the game manager are shared by the whole
    // process, so they are reset here to keep one test's state out of the next.
    Time::Clock::Reset();
    Random::Seed(1);
    Physics::ResetLayerNames();
    Management::GameManager::Reset();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    input = std::make_unique<InputSystem>();
    world->AddSystem(input.get());
    SceneObject* floor = world->CreateObject("Floor");
    floor->SetLayer(Physics::NameToLayer("Floor"));
    // The box is 1 high and centred half a unit down, so its top lies at y = 0. It is 4000 long,
    // which covers z from -100 to 3900, and reaches 20 to either side.
    floor->SetPosition(Vector3(0, -0.5f, 1900));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 4000));
    auto& lanes = Management::LevelManager::Lanes();
    for (int n = 1; n <= 5; ++n) {
      Lane& lane = lanes[static_cast<size_t>(n - 1)];
      lane = Lane(n, false, Flow::Negative);
      // The lanes flow towards negative z, from 200 down to -20, while SpawnInLane sends the car
      // the other way.
      lane.spawnPosition = Vector3(LaneX(n), 0, 200);
      lane.despawnPosition = Vector3(LaneX(n), 0, -20);
    }
    status = std::make_unique<Data::VehicleStatus>(PlayerCar::Record(), PlayerCar::DamageData());
    car = world->Instantiate(PlayerCar::TemplateObject())->GetComponent<PlayerVehicle>();
    ASSERT_NE(car, nullptr);
    car->SetStatus(status.get());
    car->Despawn();
    SpawnInLane(3, 35.f);
  }

  void TearDown() override {
    // The car goes with the world, so the pointer is dropped first. Input is taken off the world
    // before it is destroyed, and physics, which was built on the world, goes while the world
    // still exists.
    car = nullptr;
    world->RemoveSystem(input.get());
    physics.reset();
    input.reset();
    world.reset();
    Management::GameManager::Reset();
  }

  // Puts the car into a lane at a given z, and can be called in mid-drive because it despawns the
  // car first. Only the x comes from the lane's spawn position; its z of 200 is where traffic
  // starts.
  void SpawnInLane(int number, float speed, float z = 0.f) {
    Lane* lane = &Management::LevelManager::Lanes()[static_cast<size_t>(number - 1)];
    car->Despawn();
    car->SetLane(lane, speed, Flow::Positive);
    car->Spawn(Vector3(lane->spawnPosition.x, 0, z), Quaternion(1, 0, 0, 0));
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // Tests the condition before each frame, so one that already holds costs no frame, and once more
  // after the last. The default limit of 600 frames is ten seconds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Lane numbers start at 1, which leaves 0 free to mean that the car is in no lane.
  int LaneNumber() const { return car->Lane() ? car->Lane()->Number() : 0; }
  Vector3 Position() const { return car->Object().Position(); }
  Animator& CarAnimator() const { return *car->GetAnimator(); }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<Data::VehicleStatus> status;
  PlayerVehicle* car = nullptr;
};

}  // namespace Korvane::DriveTestKit
