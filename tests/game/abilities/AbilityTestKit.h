// A small world for the ability tests: physics with the game's layer rows and the abilities' own,
// a floor, and a player's car standing on it (a kinematic body on the "Player" layer with its two
// ability spots), ticked one 1/60 s frame at a time.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/AbilityLayers.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::AbilityTest {

constexpr float FRAME = 1.f / 60.f;

class AbilityWorld : public ::testing::Test {
 public:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(11);
    // Names and matrix are static. They are reset before the two Apply calls, which would
    // otherwise be wiped, and both come before NameToLayer is asked for a layer below.
    Physics::ResetLayerNames();
    Physics::ResetLayerCollisionMatrix();
    LaneObjectLayers::Apply();
    AbilityLayers::Apply();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    audio = std::make_unique<AudioSystem>(*world, AudioSystemOptions{AudioBackendKind::Null});
    floor = world->CreateObject("Floor");
    floor->SetLayer(Physics::NameToLayer("Floor"));
    // One unit thick and centred at -0.5, so its top is at y 0; it reaches from z -100 to 500.
    floor->SetPosition(Vector3(0, -0.5f, 200));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(22.5f, 1, 600));
    SceneObject* car = world->CreateObject("Player");
    car->SetLayer(Physics::NameToLayer("Player"));
    auto* body = car->AddComponent<RigidBody>();
    // Tests move the car by setting its position; without gravity it stays where it was put.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = car->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1.9f, 1.4f, 4.4f));
    // The box spans y 0.05 to 1.45, leaving a small gap above the floor.
    box->SetCenter(Vector3(0, 0.75f, 0));
    player = car->AddComponent<PlayerVehicle>();
    // Both spots are children of the car and move with it. The front one, at z 2.3, lies just
    // ahead of the box, which ends at 2.2.
    player->abilitySpawnPointTop = world->CreateObject("Top", car);
    player->abilitySpawnPointTop->SetLocalPosition(Vector3(0, 1.7f, -0.4f));
    player->abilitySpawnPointFront = world->CreateObject("Front", car);
    player->abilitySpawnPointFront->SetLocalPosition(Vector3(0, 0.8f, 2.3f));
  }
  // Audio and physics were built on a reference to the world, so they go before it does.
  void TearDown() override {
    audio.reset();
    physics.reset();
    world.reset();
    Physics::ResetLayerCollisionMatrix();
    Physics::ResetLayerNames();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // Rounds to the nearest whole frame: 0.15 s is 9 frames, even if the division comes out slightly
  // below 9.
  void Seconds(float s) { Frame(static_cast<int>(s / FRAME + 0.5f)); }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
  SceneObject* floor = nullptr;
  PlayerVehicle* player = nullptr;
};

}  // namespace Korvane::AbilityTest
