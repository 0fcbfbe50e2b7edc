// Spawn records: defaults, lane rules, per-class placement answers and spawn rotations.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "game/level/SpawnInfo.h"

namespace Korvane {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, so a
// tolerance of 1e-5 accepts a difference of about half a degree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f);
}

TEST(SpawnInfo, NewLaneBlockGoesInLaneOneOnceOnTheGroundUnrotated) {
  LaneBlockSpawnInfo block;
  // The stale entries show that the call replaces the vector's contents and does not append to
  // them.
  std::vector<int> lanes{9, 9};
  block.GetSpawnableLaneNumbers(lanes);
  EXPECT_EQ(lanes, std::vector<int>{1});
  EXPECT_EQ(block.MaxRandomSpawn(), 1);
  EXPECT_EQ(block.GetSpawnLevel(), SpawnLevel::Ground);
  EXPECT_FALSE(block.AllowSpawnLevelFallback());
  EXPECT_EQ(block.SpawnOption(), SpawnOption::Random);
  Random::Seed(11);
  // Notes the first value after the seed, then seeds again. If GetSpawnRotation drew a number, the
  // later draw would return the second value instead.
  const float next = Random::Value();
  Random::Seed(11);
  ExpectSameRotation(block.GetSpawnRotation(), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(Random::Value(), next) << "no random draw without useSpawnRotation";
  EXPECT_EQ(block.Weight(), 1.f);
  EXPECT_EQ(block.PoolSize(), 4);
  EXPECT_FALSE(block.OverridePoolSize());
}

TEST(SpawnInfo, SpawnableLanesInAscendingOrder) {
  DecalSpawnInfo decal;
  // Lane 1 is on by default and has to be switched off to be left out. Lane 4 is set before lane 2
  // to show that the result follows lane numbers, not the order of the assignments.
  decal.canSpawnInLane1 = false;
  decal.canSpawnInLane4 = true;
  decal.canSpawnInLane2 = true;
  std::vector<int> lanes{5};
  decal.GetSpawnableLaneNumbers(lanes);
  EXPECT_EQ(lanes, (std::vector<int>{2, 4}));
  for (int n : {0, 6, -3}) EXPECT_FALSE(decal.CanSpawnInLane(n)) << n;
  TrafficSpawnInfo car;
  car.canSpawnInLane5 = true;
  EXPECT_TRUE(car.CanSpawnInLane(1));
  EXPECT_TRUE(car.CanSpawnInLane(5));
  EXPECT_FALSE(car.CanSpawnInLane(3));
  EXPECT_FALSE(car.CanSpawnInLane(6));
}

struct PlacementCase {
  const char* name;
  // Held through the base class so that one test body covers every record class. Shared ownership
  // lets gtest copy the case freely.
  std::shared_ptr<LaneObjectSpawnInfo> info;
  float lowOffset;
  bool fallback;
  SpawnLevel level;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, PerClassAnswers) {
  const PlacementCase& c = GetParam();
  EXPECT_FLOAT_EQ(c.info->GetLowSpawnOffset(), c.lowOffset);
  EXPECT_EQ(c.info->AllowSpawnLevelFallback(), c.fallback);
  EXPECT_EQ(c.info->GetSpawnLevel(), c.level);
}

std::shared_ptr<LaneObjectSpawnInfo> HighValuable() {
  auto v = std::make_shared<ValuablePickupSpawnInfo>();
  // Only the offset is set. The Air level and the permitted fallback expected for this record are
  // the defaults of its class.
  v->groundLevelOffset = 0.6f;
  return v;
}
std::shared_ptr<LaneObjectSpawnInfo> GroundAbility() {
  auto a = std::make_shared<AbilityPickupSpawnInfo>();
  // Set explicitly, because the case checks that an ability placed on the ground reports that
  // level and still refuses the fallback.
  a->spawnLevel = SpawnLevel::Ground;
  a->groundLevelOffset = 1.2f;
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Placement,
    ::testing::Values(PlacementCase{"decal", std::make_shared<DecalSpawnInfo>(), 0.025f, false, SpawnLevel::Ground},
                      PlacementCase{"lane_block", std::make_shared<LaneBlockSpawnInfo>(), 0, false, SpawnLevel::Ground},
                      PlacementCase{"valuable_falls_back", HighValuable(), 0.6f, true, SpawnLevel::Air},
                      PlacementCase{"ability_never_falls_back", GroundAbility(), 1.2f, false, SpawnLevel::Ground}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnRotation, OnlyYawRandomizedAddsAUniformYawToTheStart) {
  DecalSpawnInfo info;
  info.useSpawnRotation = true;
  info.randomizeRotationY = true;
  info.startRotation = Vector3(10, 20, 30);
  for (uint64_t seed : {1u, 2u, 3u}) {
    Random::Seed(seed);
    const float yaw = Random::Range(-180.f, 180.f);
    // The value that follows one draw. If the unflagged X or Z axis also used a random number, the
    // check after the call would see a later value.
    const float after = Random::Value();
    Random::Seed(seed);
    // The random yaw is added to the start yaw, while pitch and roll stay fixed: a draw of 45
    // gives angles 10, 65 and 30.
    ExpectSameRotation(info.GetSpawnRotation(), Math::Euler(10, 20 + yaw, 30));
    EXPECT_EQ(Random::Value(), after) << "exactly one draw";
  }
}

TEST(SpawnRotation, DrawsXThenYThenZEachWithinItsRange) {
  LaneBlockSpawnInfo info;
  info.useSpawnRotation = true;
  info.randomizeRotationX = info.randomizeRotationY = info.randomizeRotationZ = true;
  // The three ranges do not overlap, so an axis that used another axis's range would end up at a
  // clearly different angle.
  info.minRotationRangeX = 0, info.maxRotationRangeX = 10;
  info.minRotationRangeY = 100, info.maxRotationRangeY = 110;
  info.minRotationRangeZ = -40, info.maxRotationRangeZ = -30;
  Random::Seed(9);
  // Separate statements fix the order of the draws. Written as arguments of Math::Euler they could
  // be evaluated in any order.
  const float x = Random::Range(0.f, 10.f);
  const float y = Random::Range(100.f, 110.f);
  const float z = Random::Range(-40.f, -30.f);
  Random::Seed(9);
  ExpectSameRotation(info.GetSpawnRotation(), Math::Euler(x, y, z));
}

TEST(SpawnRotation, FixedStartRotationWithoutRandomFlags) {
  ValuablePickupSpawnInfo info;
  info.useSpawnRotation = true;
  info.startRotation = Vector3(0, 90, 0);
  Random::Seed(4);
  const float next = Random::Value();
  Random::Seed(4);
  const Quaternion q = info.GetSpawnRotation();
  EXPECT_EQ(Random::Value(), next);
  // A yaw of 90 degrees turns the forward axis +Z onto +X, which checks the direction of the
  // rotation as well as its size.
  const Vector3 forward = q * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.f, 1e-5f);
}

TEST(SpawnInfo, ChaseAndModuleDefaults) {
  ChaseSpawnInfo chase;
  EXPECT_EQ(chase.DriveSpeed(), 25.f);
  EXPECT_FALSE(chase.StopAtJunctionCrossing());
  JunctionSpawnInfo junction;
  EXPECT_EQ(junction.BlockChance(), 0.f);
  MainSpawnInfo main;
  EXPECT_EQ(main.StartModuleCap(), nullptr);
  // A new record has no template, so one must be assigned before the Extract methods of a level
  // will list it.
  EXPECT_EQ(main.Template(), nullptr);
}

}  // namespace
}  // namespace Korvane
