/*
 * Runs the drive world's car through whole frames and checks how it cruises, changes lane, brakes,
 * jumps and crashes. The car starts in lane 3 at 35 m/s; a test gives it an order between frames,
 * the physics steps inside the following frames carry it out, and the test waits for the state it
 * expects. While the car drives, its body is kinematic. A crash hands the body over to free
 * physics and a new spawn takes it back, so checks on the crashed body have to come before the
 * next spawn.
 */
#include <gtest/gtest.h>

#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::DriveWorld;
using DriveTestKit::LaneX;

using RoadVehicleDriving = DriveWorld;

TEST_F(RoadVehicleDriving, DrivesAtItsSpeedAndChangesLaneOntoTheNextCentreLine) {
  Frame(60);
  // One second at 35 m/s, give or take a little over one 0.02 s physics step of 0.7 m.
  EXPECT_NEAR(Position().z, 35.f, 0.8f);
  EXPECT_FLOAT_EQ(Position().x, 0.f);
  car->TryTurnRight();
  EXPECT_TRUE(car->IsTurning());
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
  Frame();
  EXPECT_EQ(LaneNumber(), 4);
  EXPECT_FLOAT_EQ(Position().x, LaneX(4));
  EXPECT_FLOAT_EQ(Position().y, 0.f);
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

using DriveTestKit::DriveWorld;
using DriveTestKit::FRAME;
using DriveTestKit::LaneX;

class Driving : public DriveWorld {
 protected:
  // Speed and z after every physics step, seen from a frame that runs three steps.
  RigidBody& Body() const { return *car->Rigidbody(); }
};

TEST_F(Driving, ARaisedTargetIsReachedAtFifteenMetresPerSecondSquaredAndALowerOneAtOnce) {
  Frame();
  car->SetTargetSpeed(45);
  const int64_t steps0 = world->FixedStepCount();
  ASSERT_TRUE(RunUntil([&] { return car->Speed() >= 45.f; }));
  const int64_t steps = world->FixedStepCount() - steps0;
  // 10 m/s at 0.3 per 0.02 s step: 34 steps (33.3 rounded up), within a frame's steps.
  EXPECT_GE(steps, 34);
  EXPECT_LE(steps, 37);
  EXPECT_FLOAT_EQ(car->Speed(), 45.f);
  car->SetTargetSpeed(20);
  Frame();
  EXPECT_FLOAT_EQ(car->Speed(), 20.f);
  const float z = Position().z;
  Frame(30);
  // 30 frames at 20 m/s make 10 m, and the tolerance is just over one step of 20 * 0.02 = 0.4 m.
  EXPECT_NEAR(Position().z - z, 20.f * 30 * FRAME, 0.45f);
}

TEST_F(Driving, StopsAtTheStopPositionAndStaysThere) {
  Frame();
  car->stopPosition = Position() + Vector3(0, 0, 30);
  car->driveState = DriveState::Stop;
  ASSERT_TRUE(RunUntil([&] { return car->Speed() <= DriveStep::MIN_MOVING_SPEED; }));
  const Vector3 stopped = Position();
  // The car may halt up to 0.6 m short of the mark but only 0.05 m past it.
  EXPECT_NEAR(stopped.z, car->stopPosition.z, 0.6f);
  EXPECT_LE(stopped.z, car->stopPosition.z + 0.05f);
  EXPECT_GT(car->decceleration, 0.f);
  car->Jump();  // not even root motion moves a stopped vehicle
  Frame(60);
  EXPECT_NEAR(Math::Distance(Position(), stopped), 0.f, 1e-4f);
}

TEST_F(Driving, ALaneChangeEndsOnTheCentreLineAtRoadHeightHeadingStraight) {
  struct Case {
    int from, direction;
  };
  for (Case c : {Case{3, -1}, Case{2, 1}, Case{5, -1}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " towards " << c.direction);
    SpawnInLane(c.from, 40, Position().z);
    Frame();
    if (c.direction < 0)
      car->TryTurnLeft();
    else
      car->TryTurnRight();
    ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
    Frame();
    EXPECT_EQ(LaneNumber(), c.from + c.direction);
    EXPECT_FLOAT_EQ(Position().x, LaneX(c.from + c.direction));
    EXPECT_FLOAT_EQ(Position().y, 0.f);
    EXPECT_NEAR(Math::Angle(car->Object().Rotation(), Quaternion(1, 0, 0, 0)), 0.f, 1e-3f);
  }
}

TEST_F(Driving, AHitThatCrashesTurnsTheBodyDynamicWithItsPendingVelocities) {
  int crashes = 0;
  // The event is shared by the road vehicles, so only this car's crashes are counted. It also
  // outlives the test: both listeners refer to locals and have to be removed at the end.
  const int token = RoadVehicle::OnRoadVehicleCrashedEvent().Add([&](RoadVehicle* v) { crashes += v == car; });
  int bodyHits = 0;
  const int hitToken = RoadVehicle::OnBodyCollisionEvent().Add([&](Vector3) { ++bodyHits; });
  Frame();
  // A car standing across the lane ahead.
  SceneObject* wall = world->CreateObject("Parked");
  wall->SetLayer(Physics::NameToLayer("Vehicle"));
  // 0.8 is half the block's height, so it stands on the road.
  wall->SetPosition(Position() + Vector3(0, 0.8f, 12));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1.6f, 1));
  // Both stay pending until the crash, which passes them to the body as velocities and clears
  // them, so they are not applied a second time.
  car->SetForceAndTorque(Vector3(0, 6, 0), Vector3(0, 0, 2));
  ASSERT_TRUE(RunUntil([&] { return car->Crashed(); }, 60));
  EXPECT_EQ(crashes, 1);
  EXPECT_GE(bodyHits, 1);
  EXPECT_LE(bodyHits, RoadVehicle::MAX_BODY_COLLISION_EVENTS);
  EXPECT_FALSE(Body().IsKinematic());
  EXPECT_TRUE(Body().UseGravity());
  EXPECT_EQ(car->Speed(), 0.f);
  EXPECT_FALSE(CarAnimator().ApplyRootMotion());
  EXPECT_TRUE(CarAnimator().GetBool("Crashed"));
  EXPECT_EQ(car->PendingForce(), Vector3(0));
  EXPECT_EQ(car->PendingTorque(), Vector3(0));
  EXPECT_NEAR(Body().Velocity().y, 6.f, 0.5f) << "the pending force went in as a velocity change";
  EXPECT_NEAR(Body().AngularVelocity().z, 2.f, 0.3f);
  EXPECT_EQ(status->VisualDamage().GetBodyDamage(0), Damage::HIT_DAMAGE) << "the front took the hit";
  RoadVehicle::OnRoadVehicleCrashedEvent().Remove(token);
  RoadVehicle::OnBodyCollisionEvent().Remove(hitToken);
}

TEST_F(Driving, ACrashInMidJumpLimitsTheFlightAndAddsSpin) {
  Frame();
  car->Jump();
  Frame(8);  // still rising
  ASSERT_GT(Position().y, 0.5f);
  car->Crash(false);
  // Read before another frame runs, so gravity has not yet changed the values: the forward speed
  // of 35 is limited to 20, and the upward one may be 15 at most.
  EXPECT_FLOAT_EQ(Body().Velocity().z, 20.f);
  EXPECT_GT(Body().Velocity().y, 0.f);
  EXPECT_LE(Body().Velocity().y, 15.f);
  const Vector3 w = Body().AngularVelocity();
  EXPECT_GT(w.x, 4.f);
  EXPECT_NEAR(w.x, w.z, 1e-4f);
  EXPECT_FALSE(car->IsJumping());
  EXPECT_FALSE(car->IsTurning());
  // It flies, falls and comes to rest as a free body, and a new spawn drives again.
  Frame(240);
  EXPECT_LT(Position().y, 2.f);
  EXPECT_LT(Math::Magnitude(Body().Velocity()), 1.f);
  // The spawn takes the car back from free physics: it clears the crash and makes the body
  // kinematic, so the car holds the lane centre again.
  SpawnInLane(2, 35, Position().z);
  Frame(30);
  EXPECT_FALSE(car->Crashed());
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_FLOAT_EQ(Position().x, LaneX(2));
}

}  // namespace
}  // namespace Korvane
