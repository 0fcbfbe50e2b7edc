// Nudges: a lane change picks a car in the lane it moves to, and touching it knocks it aside
// without harm to the player's car. Also the spawn and despawn rules every vehicle shares.
#include <gtest/gtest.h>

#include "game/damage/DamageTrigger.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/progression/Task.h"
#include "game/savedata/VisualDamage.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::LaneX;

// A plain car of the traffic: one body area, crashes on any hit that strikes it.
class TestCar : public RoadVehicle {
 public:
  Data::VisualDamage record{1};
  bool ResetOnDespawn() const override { return true; }
  bool ForceCollisionCauseCrash() const override { return true; }
  bool IsPlayerVehicle() const override { return false; }
  Data::VisualDamage* GetVisualDamage() override { return &record; }
  Data::VisualSkin* GetVisualSkin() override { return nullptr; }
  void OnUpdate() override { CheckCollisionFrameCrash(); }
};

class CountingTask : public Task {
 public:
  int count = 0;
  bool IsActive() const override { return true; }
  void IncrementAmount(int increment) override { count += increment; }
};

class Nudges : public DriveTestKit::DriveWorld {
 protected:
  // Puts a car out in the given lane, counted from 1, `ahead` metres in front of the player's
  // present position and with a speed of 25. Its one box collider and damage trigger sit on a
  // child, and the trigger is listed with the damage component on the root.
  TestCar* MakeCar(int laneNumber, float ahead, bool canNudge = true) {
    const int layer = Physics::NameToLayer("Vehicle");
    SceneObject* o = world->CreateObject("Traffic");
    o->SetLayer(layer);
    auto* body = o->AddComponent<RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* damage = o->AddComponent<Korvane::Damage>();
    SceneObject* area = world->CreateObject("Body", o);
    area->SetLayer(layer);
    area->SetLocalPosition(Vector3(0, 0.8f, 0));
    area->AddComponent<BoxCollider>()->SetSize(Vector3(1.9f, 1.4f, 4.2f));
    auto* trigger = area->AddComponent<DamageTrigger>();
    damage->bodytriggers.push_back(trigger);
    o->AddComponent<GhostColliders>();
    auto* vehicle = o->AddComponent<TestCar>();
    vehicle->canNudge = canNudge;
    // Spawn counts as a fresh spawn only for a car that is not already out, so the new car is
    // despawned first.
    vehicle->Despawn();
    vehicle->SetLane(&Management::LevelManager::Lanes()[static_cast<size_t>(laneNumber - 1)], 25, Flow::Positive);
    vehicle->Spawn(Vector3(LaneX(laneNumber), 0, Position().z + ahead), Quaternion(1, 0, 0, 0));
    return vehicle;
  }
};

TEST_F(Nudges, ACarInTheNextLaneIsPickedTouchedOnceAndFlungAside) {
  CountingTask task;
  car->onNudgeTrafficTask = &task;
  int nudges = 0;
  car->OnPlayerNudgeEvent.Add([&] { ++nudges; });
  Frame(2);
  TestCar* other = MakeCar(4, 3.f);
  // Gives the new car a frame in the world before the turn, whose search for a target casts rays.
  Frame();
  car->TryTurnRight();
  ASSERT_EQ(car->TargetNudgeCar(), other);
  // The push is stored on the target as soon as it is picked, before the touch: to the right and a
  // little up, with a roll to match. The crash that the touch causes then releases it.
  EXPECT_EQ(other->PendingForce(), Vector3(25, 5, 0));
  EXPECT_EQ(other->PendingTorque(), Vector3(0, 0, -90));
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
  // Extra frames after the turn, in which a second touch would raise the counts above 1.
  Frame(5);
  EXPECT_EQ(nudges, 1);
  EXPECT_EQ(task.count, 1);
  EXPECT_EQ(car->TargetNudgeCar(), nullptr) << "forgotten when the lane change ends";
  EXPECT_FALSE(car->HitNudgeTargetFlag());
  EXPECT_FALSE(car->Crashed()) << "the nudge does not harm the player";
  EXPECT_FALSE(status->VisualDamage().IsDamaged());
  EXPECT_TRUE(other->Crashed());
  EXPECT_GT(other->Rigidbody()->Velocity().x, 10.f) << "knocked to the right";
  EXPECT_TRUE(other->Object().GetComponent<GhostColliders>()->Ghosted()) << "flung through the traffic, not into it";
}

TEST_F(Nudges, OnlyCarsOfOtherMainLanesThatAllowItAreTargets) {
  Frame();
  // It has the same number as main lane 2, so the refusal further down cannot come from the number
  // and has to come from the kind of lane.
  Lane crossing(2, true, Flow::Positive);
  // The first car meets every condition and the next two fail one each: the second shares the
  // player's lane 3, the third has nudging off. The 20 metre gaps keep the cars from touching each
  // other.
  TestCar* inNextLane = MakeCar(4, 40);
  TestCar* inOwnLane = MakeCar(3, 60);
  TestCar* unwilling = MakeCar(2, 80, false);
  TestCar* onCrossing = MakeCar(2, 100);
  onCrossing->SetLane(&crossing, 10, Flow::Positive);
  EXPECT_TRUE(car->CanNudgeVehicle(inNextLane));
  EXPECT_FALSE(car->CanNudgeVehicle(inOwnLane));
  EXPECT_FALSE(car->CanNudgeVehicle(unwilling));
  EXPECT_FALSE(car->CanNudgeVehicle(onCrossing));
  EXPECT_FALSE(car->CanNudgeVehicle(nullptr));
  // Far beyond the rays there is nothing to pick.
  car->TryTurnLeft();
  EXPECT_EQ(car->TargetNudgeCar(), nullptr);
}

TEST_F(Nudges, WithNudgingOffTheTouchIsAnOrdinaryHit) {
  car->allowNudge = false;
  Frame(2);
  TestCar* other = MakeCar(4, 3.f);
  Frame();
  car->TryTurnRight();
  EXPECT_EQ(car->TargetNudgeCar(), nullptr);
  // The player may crash before the lane change is over, so either one ends the wait.
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning() || car->Crashed(); }));
  Frame(3);
  EXPECT_TRUE(other->Crashed()) << "struck on its body";
  EXPECT_TRUE(status->VisualDamage().IsDamaged()) << "and the player's body took the hit";
}

TEST_F(Nudges, SpawnAndDespawnCountOnceAndAlwaysResetTheDrive) {
  Lane& lane = Management::LevelManager::Lanes()[3];
  const int before = lane.VehicleCount();
  int spawns = 0, despawns = 0;
  // The car spawns inside MakeCar, before the listeners are added, so that first spawn shows in
  // the lane's count but not in `spawns`.
  TestCar* other = MakeCar(4, 30);
  other->OnVehicleSpawnEvent.Add([&] { ++spawns; });
  other->OnVehicleDespawnEvent.Add([&] { ++despawns; });
  EXPECT_EQ(lane.VehicleCount(), before + 1);
  other->Crash(false);
  // A second spawn without a despawn between raises no event and adds nothing to the lane, but it
  // still clears the crash and makes the body kinematic again.
  other->Spawn(Vector3(LaneX(4), 0, 50), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(spawns, 0) << "already out";
  EXPECT_EQ(lane.VehicleCount(), before + 1);
  EXPECT_FALSE(other->Crashed()) << "but the crash is cleared";
  EXPECT_TRUE(other->Rigidbody()->IsKinematic());
  other->Despawn();
  // The repeated despawn raises no second event and does not take the lane's count below where it
  // began.
  other->Despawn();
  EXPECT_EQ(despawns, 1);
  EXPECT_EQ(lane.VehicleCount(), before);
  EXPECT_EQ(other->Object().Position(), POOL_PARK_POSITION);
}

}  // namespace
}  // namespace Korvane
