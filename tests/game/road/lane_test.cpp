// Lanes: flow resolution, facing by flow and lane status places.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Random.h"
#include "game/road/Lane.h"
#include "game/road/LaneStatus.h"

namespace Korvane {
namespace {

// Checks the plain data side of lanes without any world or physics: how a flow is fixed, which way
// it faces, and which places of a LaneStatus are taken. The flow tests rewind the shared random
// generator by seeding it twice, so they can tell both the drawn value and how many draws a lane
// used. The status test works through lane numbers 1 to 5 and the numbers just outside them.
TEST(Lane, RandomFlowResolvesWithOneDrawAndNeverStaysRandom) {
  int positives = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::Seed(seed);
    const int draw = Random::Range(0, 2);
    const float after = Random::Value();
    Random::Seed(seed);
    Lane lane(2, false, Flow::Random);
    EXPECT_EQ(lane.Flow(), draw == 0 ? Flow::Positive : Flow::Negative);
    EXPECT_EQ(Random::Value(), after) << "one draw per resolution";
    positives += lane.Flow() == Flow::Positive ? 1 : 0;
  }
  // About 20 of the 40 seeds should give Positive; the wide limits just rule out a result stuck on
  // one side.
  EXPECT_GT(positives, 5);
  EXPECT_LT(positives, 35);
}

TEST(Lane, FixedFlowsAreStoredWithoutADraw) {
  Random::Seed(5);
  const float next = Random::Value();
  Random::Seed(5);
  Lane lane(1, true, Flow::Negative);
  EXPECT_EQ(lane.Flow(), Flow::Negative);
  lane.SetFlow(Flow::Positive);
  EXPECT_EQ(lane.Flow(), Flow::Positive);
  // Still the first value after the seed, so neither the constructor nor SetFlow drew a number.
  EXPECT_EQ(Random::Value(), next);
  EXPECT_EQ(lane.Number(), 1);
  EXPECT_TRUE(lane.Crossing());
}

struct FacingCase {
  const char* name;
  bool crossing;
  Flow flow;
  Vector3 forward;
};

class LaneFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(LaneFacing, RotationByFlowFacesTheWayTrafficDrives) {
  const FacingCase& c = GetParam();
  Lane lane(3, c.crossing, c.flow);
  // Local forward is +z, so the rotated vector is the driving direction; the tolerance absorbs
  // float rounding in the turn.
  const Vector3 f = lane.GetRotationByFlow() * Vector3(0, 0, 1);
  EXPECT_NEAR(f.x, c.forward.x, 1e-5f);
  EXPECT_NEAR(f.y, c.forward.y, 1e-5f);
  EXPECT_NEAR(f.z, c.forward.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaneFacing,
                         ::testing::Values(FacingCase{"main_positive", false, Flow::Positive, {0, 0, 1}},
                                           FacingCase{"main_negative", false, Flow::Negative, {0, 0, -1}},
                                           FacingCase{"crossing_positive", true, Flow::Positive, {1, 0, 0}},
                                           FacingCase{"crossing_negative", true, Flow::Negative, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lane, VehicleCount) {
  Lane lane(4, false, Flow::Positive);
  lane.IncrementVehicleCount();
  lane.IncrementVehicleCount();
  lane.DecrementVehicleCount();
  EXPECT_EQ(lane.VehicleCount(), 1);
}

TEST(LaneStatus, PlacesOfOneLaneAreIndependentAndBadNumbersAreIgnored) {
  LaneStatus s;
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(s.LowClear(n));
    EXPECT_TRUE(s.HighClear(n));
  }
  EXPECT_FALSE(s.LowClear(0));
  EXPECT_FALSE(s.HighClear(6));
  // Lane numbers outside 1 to 5 read as not clear, and blocking them must write nothing. Comparing
  // the whole object with a fresh one would also expose a stray write to a neighbouring place.
  s.BlockLow(7);
  s.BlockHigh(0);
  LaneStatus fresh;
  EXPECT_EQ(std::memcmp(&s, &fresh, sizeof s), 0);
  s.BlockLow(3);
  s.BlockHigh(5);
  EXPECT_FALSE(s.LowClear(3));
  EXPECT_TRUE(s.HighClear(3));
  EXPECT_FALSE(s.HighClear(5));
  EXPECT_TRUE(s.LowClear(5));
  // A set field means blocked, the reverse of what LowClear and HighClear return.
  EXPECT_TRUE(s.low3);
  EXPECT_TRUE(s.high5);
  EXPECT_FALSE(s.low2 || s.high2 || s.low4 || s.high4 || s.low1 || s.high1);
}

}  // namespace
}  // namespace Korvane
