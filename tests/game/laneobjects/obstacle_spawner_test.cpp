// A carrier's dropped boxes: dropped at the authored rate only while the carrier cruises in the
// player's direction, never touching the carrier, sliding back along the road, and recycled
// behind the camera or when the carrier goes back to its pool.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LaneTestKit.h"
#include "content/abilities/AbilityTemplates.h"
#include "engine/core/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/Obstacle.h"
#include "game/laneobjects/ObstacleSpawner.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"

namespace Korvane {
namespace {

using LaneTest::LaneWorld;

// A parked truck with a box spawner on its back. The members are public because the lambdas in the
// table of quiet carriers drive the fixture from outside the class.
class Carriers : public LaneWorld {
 public:
  using LaneWorld::Frame;
  using LaneWorld::lanes;
  using LaneWorld::world;
  // The added half rounds to the nearest frame: 2.05 s is 123 frames and 1.6 s is 96.
  void Seconds(float s) { Frame(static_cast<int>(s / LaneTest::FRAME + 0.5f)); }
  void SetUp() override {
    LaneWorld::SetUp();
    // Has to come before the lookup of the cargo box template below.
    AbilityTemplates::Register();
    SceneObject* truck = world->CreateObject("Truck");
    truck->SetLayer(Physics::NameToLayer("Vehicle"));
    auto* body = truck->AddComponent<RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = truck->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2.4f, 3.6f, 9.f));
    box->SetCenter(Vector3(0, 1.8f, 0));
    carrier = truck->AddComponent<TrafficVehicle>();
    SceneObject* drop = world->CreateObject("BoxDrop", truck);
    // The truck is 3.6 high and its rear is at z = -4.5, so the drop point lies 0.7 above the roof
    // and 0.8 behind the rear.
    drop->SetLocalPosition(Vector3(0, 4.3f, -5.3f));
    spawner = drop->AddComponent<ObstacleSpawner>();
    spawner->obstacleTemplate = TemplateRegistry::Find(AbilityTemplates::CARGO_BOX);
    spawner->dropRate = 0.5f;
    spawner->vehicleParent = carrier;
    carrier->Despawn();
    Frame();  // the spawner starts: its boxes are made
    ASSERT_EQ(spawner->ObstaclePool().size(), 3u);
    // The kit makes all lanes flow negative. Lane 3 is turned round here because only a carrier
    // going the player's way drops boxes.
    lanes[2] = Lane(3, false, Flow::Positive);
  }

  void SpawnCarrier(Lane& lane, Flow flow, const Vector3& at = Vector3(0, 0, 100)) {
    // The lane goes in before the spawn, so whatever acts on the spawn already finds it. Only its
    // address is passed, so the lane has to outlive the drive.
    carrier->SetLane(&lane, 30.f, flow);
    carrier->Spawn(at, Quaternion(1, 0, 0, 0));
  }
  void Camera(float z) {
    SceneObject* o = world->CreateObject("GameCamera");
    o->SetTag("MainCamera");
    o->SetPosition(Vector3(0, 6, z));
    // Qualified, because inside this class the plain name means the method.
    o->AddComponent<Korvane::Camera>();
  }
  int BoxesOut() const {
    int n = 0;
    for (Obstacle* b : spawner->ObstaclePool()) n += b->Object().ActiveSelf() ? 1 : 0;
    return n;
  }
  // Frames of 1/60 s are shorter than physics steps of 0.02 s, so some frames run no step. Waiting
  // for the counter to move makes sure that one has run.
  void Step() {
    const int64_t steps = world->FixedStepCount();
    while (world->FixedStepCount() == steps) Frame();
  }

  TrafficVehicle* carrier = nullptr;
  ObstacleSpawner* spawner = nullptr;
};

TEST_F(Carriers, ACruisingCarrierDropsABoxAtItsRateWhileItHasOneFreeAndTheBoxesNeverTouchIt) {
  SpawnCarrier(lanes[2], Flow::Positive);
  // Keeps the cost of the spawn itself out of the allocation count.
  Frame();
  const long long allocations = AllocationCounter::Count();
  // The rate is the time between drops: 0.5 gives drops at 0.5, 1.0 and 1.5 s, and the skipped
  // fourth try at 2.0 s falls just inside this span.
  Seconds(2.05f);
  EXPECT_EQ(AllocationCounter::Count() - allocations, 0) << "the boxes' bodies were built when the spawner started";
  EXPECT_EQ(spawner->DropCount(), 3) << "the fourth finds all three boxes out and is skipped";
  EXPECT_EQ(BoxesOut(), 3);
  EXPECT_EQ(carrier->Crashed(), false);
  std::vector<Collider*> own;
  carrier->Object().GetComponentsInChildren<Collider>(own, true);
  // Checks each box against each of the carrier's colliders, since the collision has to be ignored
  // pair by pair.
  for (Obstacle* b : spawner->ObstaclePool())
    for (Collider* c : own) EXPECT_TRUE(Physics::GetIgnoreCollision(*b->colliders.front(), *c));
}

struct Quiet {
  const char* name;
  std::function<void(Carriers&)> act;
};

class QuietCarriers : public Carriers, public ::testing::WithParamInterface<Quiet> {};

TEST_P(QuietCarriers, DropNothing) {
  GetParam().act(*this);
  // Long enough for three drops at 0.5 s, so a count of zero means that dropping was held back and
  // not merely late.
  Seconds(1.6f);
  EXPECT_EQ(spawner->DropCount(), 0);
  EXPECT_EQ(BoxesOut(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuietCarriers,
    ::testing::Values(Quiet{"towards_the_player", [](Carriers& t) { t.SpawnCarrier(t.lanes[2], Flow::Negative); }},
                      Quiet{"in_a_crossing_lane",
                            [](Carriers& t) {
                              // Static because the carrier is given the lane's address and goes on
                              // driving after this lambda has returned.
                              static Lane crossing(1, true, Flow::Positive);
                              t.SpawnCarrier(crossing, Flow::Positive);
                            }},
                      Quiet{"braking",
                            [](Carriers& t) {
                              t.SpawnCarrier(t.lanes[2], Flow::Positive);
                              t.carrier->driveState = DriveState::Stop;
                              // Three frames let the stop be noticed. They last 0.05 s, far short
                              // of the first drop at 0.5 s.
                              t.Frame(3);
                              t.carrier->driveState = DriveState::Drive;  // cruising again: not before its next spawn
                            }},
                      Quiet{"after_the_player_crashed",
                            [](Carriers& t) {
                              auto* player = t.world->CreateObject("Player")->AddComponent<PlayerVehicle>();
                              t.spawner->player = player;
                              // Crashed before the carrier spawns, so no drop can slip in ahead of
                              // it.
                              player->Crash(false);
                              t.SpawnCarrier(t.lanes[2], Flow::Positive);
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Carriers, BoxesSlideBackAndAreRecycledBehindTheCameraOrWhenTheCarrierGoes) {
  // The carrier's first drop would come after ten seconds, later than this test runs, so only
  // boxes placed by hand are out.
  spawner->dropRate = 10.f;  // one box, by hand
  SpawnCarrier(lanes[2], Flow::Positive, Vector3(0, 0, 40));
  Obstacle* box = spawner->ObstaclePool()[0];
  box->Object().SetPosition(Vector3(0, 0.1f, 30));
  box->Object().SetActive(true);
  // Each step takes 15 off z until it reaches -15: 20, 5, -10, and then -15 instead of -25. The
  // sideways 2 is gone after the first step.
  box->Rigidbody()->SetVelocity(Vector3(2, 0, 20));
  Step();
  EXPECT_NEAR(box->Rigidbody()->Velocity().z, 5.f, 1e-3f) << "a forward 20 first loses 15";
  EXPECT_NEAR(box->Rigidbody()->Velocity().x, 0.f, 1e-3f);
  Step();
  EXPECT_NEAR(box->Rigidbody()->Velocity().z, -10.f, 1e-3f);
  Step();
  EXPECT_NEAR(box->Rigidbody()->Velocity().z, -15.f, 1e-3f) << "then back at 15";

  // Without a camera nothing is behind it; with one, a box more than 5 behind it is put away.
  Seconds(2.5f);
  // At 15 per second for 2.5 s the box slides back about 37, from near z = 30 to below zero.
  EXPECT_LT(box->Object().Position().z, 0.f);
  EXPECT_TRUE(box->Object().ActiveSelf());
  Camera(box->Object().Position().z + 8.f);
  carrier->Despawn();
  SpawnCarrier(lanes[2], Flow::Positive, Vector3(0, 0, 40));  // the camera is looked up at a spawn
  Seconds(0.2f);
  EXPECT_FALSE(box->Object().ActiveSelf());

  Obstacle* other = spawner->ObstaclePool()[1];
  // Put out by hand while the carrier is still driving, so the next Despawn has a box to collect.
  other->Object().SetActive(true);
  carrier->Despawn();
  EXPECT_EQ(BoxesOut(), 0);
  EXPECT_EQ(other->Object().Position(), ObstacleSpawner::PARK_POSITION);
  // The drop routine must end with the carrier, or a parked one would go on dropping boxes.
  EXPECT_FALSE(spawner->RoutineSet());
}

}  // namespace
}  // namespace Korvane
