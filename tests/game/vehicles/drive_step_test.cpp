/*
 * Checks the arithmetic of driving on plain numbers, without a world or a car. NextSpeed turns a
 * speed, a target, a state and a distance into the speed for the next step and reports the
 * deceleration through its last argument. StoppingDistance supplies the distance for the stopping
 * state, and TravelDisplacement turns a speed into the movement of one step. The stopping test
 * runs the first two in a loop, as a moving car would.
 */
#include <gtest/gtest.h>

#include "game/vehicles/DriveStep.h"

namespace Korvane {
namespace {

constexpr float DT = 0.02f;

TEST(DriveStep, AcceleratesAtFifteenUpToTheTargetAndClampsALowerTargetAtOnce) {
  float dec = 0;
  float speed = 35;
  int steps = 0;
  while (speed < 40.f && steps < 100) {
    float before = speed;
    speed = DriveStep::NextSpeed(speed, 40, DriveState::Drive, 15, 0, DT, dec);
    ++steps;
    if (speed < 40.f) {
      EXPECT_NEAR(speed - before, 0.3f, 1e-4f);
    }
  }
  EXPECT_EQ(steps, 17);  // 5 m/s at 0.3 per step: 16 whole steps and one clamped
  EXPECT_FLOAT_EQ(speed, 40.f);
  EXPECT_FLOAT_EQ(DriveStep::NextSpeed(speed, 40, DriveState::Drive, 15, 0, DT, dec), 40.f);
  // A lower target is taken over in a single step, from 40 to 30, with no braking in between.
  EXPECT_FLOAT_EQ(DriveStep::NextSpeed(speed, 30, DriveState::Drive, 15, 0, DT, dec), 30.f);
  // Below the moving threshold the speed still grows.
  EXPECT_NEAR(DriveStep::NextSpeed(0.01f, 40, DriveState::Drive, 15, 0, DT, dec), 0.31f, 1e-5f);
}

// Brakes from several speeds and distances, with the distance worked out anew from the position at
// each step. The car may pass the stop by at most 5 cm and must end less than 1 m short of it.
TEST(DriveStep, StoppingComesToRestAtTheStopPosition) {
  struct Case {
    float speed, distance;
  };
  for (Case c : {Case{20, 30}, Case{15, 10}, Case{35, 60}, Case{5, 2}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " distance " << c.distance);
    Vector3 position(0, 0, 0), stop(0, 0, c.distance);
    float speed = c.speed, dec = 0;
    int steps = 0;
    while (speed > DriveStep::MIN_MOVING_SPEED && steps < 5000) {
      float d = DriveStep::StoppingDistance(position, stop, Flow::Positive, false);
      speed = DriveStep::NextSpeed(speed, c.speed, DriveState::Stop, 15, d, DT, dec);
      EXPECT_GT(dec, 0.f);
      // The position moves on with the new speed, so the next distance already takes this step
      // into account.
      position.z += speed * DT;
      ++steps;
    }
    EXPECT_LT(steps, 5000);
    EXPECT_LE(position.z, stop.z + 0.05f);
    EXPECT_GT(position.z, stop.z - 1.f);
  }
}

// With no distance left the speed drops from 12 to 0 in one step, and the deceleration reported
// for that is infinite.
TEST(DriveStep, AStopDistanceOfZeroStandsStill) {
  float dec = 0;
  EXPECT_EQ(DriveStep::NextSpeed(12, 20, DriveState::Stop, 15, 0, DT, dec), 0.f);
  EXPECT_TRUE(std::isinf(dec));
}

TEST(DriveStep, StoppingDistanceFollowsTheLaneAxisAndDirection) {
  struct Case {
    Flow flow;
    bool crossing;
    float expected;
  };
  // The distance is position minus stop along the lane: 10 - 25 = -15 on z, or 3 - (-2) = 5 on x
  // for a crossing lane. Negative flow turns the sign round, and a random flow has no direction
  // and gives 0.
  const Vector3 position(3, 0, 10), stop(-2, 0, 25);
  for (Case c : {Case{Flow::Positive, false, -15}, Case{Flow::Negative, false, 15}, Case{Flow::Positive, true, 5},
                 Case{Flow::Negative, true, -5}, Case{Flow::Random, false, 0}, Case{Flow::Random, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "flow " << static_cast<int>(c.flow) << " crossing " << c.crossing);
    EXPECT_FLOAT_EQ(DriveStep::StoppingDistance(position, stop, c.flow, c.crossing), c.expected);
  }
}

TEST(DriveStep, TravelComponentComesFromTheSpeed) {
  struct Case {
    Flow flow;
    bool crossing;
    Vector3 expected;
  };
  // The speed replaces the root movement on the travel axis alone: 40 * 0.02 = 0.8 there, with the
  // sign of the flow. The other two axes keep their root values, and a random flow keeps all
  // three.
  const Vector3 root(0.1f, 0.2f, 0.3f);
  for (Case c : {Case{Flow::Positive, false, {0.1f, 0.2f, 0.8f}}, Case{Flow::Negative, false, {0.1f, 0.2f, -0.8f}},
                 Case{Flow::Positive, true, {0.8f, 0.2f, 0.3f}}, Case{Flow::Negative, true, {-0.8f, 0.2f, 0.3f}},
                 Case{Flow::Random, false, root}}) {
    SCOPED_TRACE(testing::Message() << "flow " << static_cast<int>(c.flow) << " crossing " << c.crossing);
    Vector3 v = DriveStep::TravelDisplacement(root, 40, DT, c.flow, c.crossing);
    EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-6f);
  }
}

}  // namespace
}  // namespace Korvane
