#include <gtest/gtest.h>

#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::DriveWorld;
using DriveTestKit::LaneX;

using RoadVehicleDriving = DriveWorld;

TEST_F(RoadVehicleDriving, DrivesAtItsSpeedAndChangesLaneOntoTheNextCentreLine) {
  Frame(60);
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
