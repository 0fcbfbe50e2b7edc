// Road generation: which module goes into each slot, the caps around crossings, the crossing
// carried into the next road, the crossing spacing, and the steps that are given no record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RoadTestKit.h"
#include "engine/core/Random.h"

namespace Korvane {
namespace {

using RoadTest::Kit;
using RoadTest::Sequence;
using Names = std::vector<std::string>;

class RoadGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(7);
  }
  World world;
  Kit kit;
};

// Three roads in a row, the third being the first road generated again, as the manager does.
TEST_F(RoadGeneration, SlotsFollowTheCapsSpacingAndCarriedCrossings) {
  struct Case {
    int spacing;
    float junctionChance, railwayChance;
    Names first, second, third;
  };
  const Case cases[] = {
      // A junction closes the open stretch with its end cap and takes the next slot.
      {1, 1, 0, {"SA", "EA", "J"}, {"SA", "EA", "J"}, {"SA", "EA", "J"}},
      {1, 0, 1, {"SA", "EA", "R"}, {"SA", "EA", "R"}, {"SA", "EA", "R"}},
      // An end cap in the last slot carries the crossing into the next road's first slot; a road
      // after one ending on a main piece counts that piece, so its stretch comes out longer.
      {2, 1, 0, {"SA", "A", "EA"}, {"J", "SA", "A"}, {"A", "EA", "J"}},
      {2, 0, 1, {"SA", "A", "EA"}, {"R", "SA", "A"}, {"A", "EA", "R"}},
      {3, 1, 0, {"SA", "A", "A"}, {"A", "A", "EA"}, {"J", "SA", "A"}},
      // No spacing: crossings back to back, no main road at all.
      {0, 1, 0, {"J", "J", "J"}, {"J", "J", "J"}, {"J", "J", "J"}},
      // No crossing: one stretch whose kind is drawn once.
      {1, 0, 0, {"SA", "A", "A"}, {"A", "A", "A"}, {"A", "A", "A"}},
      // The junction test comes first: with both chances certain, only junctions appear.
      {1, 1, 1, {"SA", "EA", "J"}, {"SA", "EA", "J"}, {"SA", "EA", "J"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " junction " << c.junctionChance << " railway "
                                    << c.railwayChance);
    Kit k;
    Phase& phase = k.AddPhase(c.spacing, c.junctionChance, c.railwayChance);
    k.Initialize();
    Road first(k.level), second(k.level);
    first.Generate(Vector3(0), phase, nullptr);
    EXPECT_EQ(Sequence(first), c.first);
    second.Generate(first.EndPosition(), phase, &first);
    EXPECT_EQ(Sequence(second), c.second);
    first.Generate(second.EndPosition(), phase, &second);
    EXPECT_EQ(Sequence(first), c.third);
  }
}

TEST_F(RoadGeneration, ACarriedCrossingOpensTheNextRoadEvenAfterAPhaseWithoutCrossings) {
  Phase& crossings = kit.AddPhase(2, 1, 0);
  Phase& quiet = kit.AddPhase(1, 0, 0);
  quiet.junctionModules.clear();
  quiet.railwayModules.clear();
  kit.Initialize();
  Road first(kit.level), second(kit.level);
  first.Generate(Vector3(0), crossings, nullptr);
  ASSERT_EQ(Sequence(first), (Names{"SA", "A", "EA"}));
  EXPECT_EQ(first.forceJunction, &kit.junctionInfo);
  second.Generate(first.EndPosition(), quiet, &first);
  EXPECT_EQ(Sequence(second), (Names{"J", "SA", "A"}));
  EXPECT_EQ(second.forceJunction, nullptr);
  // The carried record is only copied: the road that set it keeps its own state.
  EXPECT_EQ(first.forceJunction, &kit.junctionInfo);
}

TEST_F(RoadGeneration, AStretchKeepsItsKindAcrossPhasesUntilTheNextCrossing) {
  Phase& kindA = kit.AddPhase(1, 0, 0, {&kit.kindA});
  Phase& kindB = kit.AddPhase(1, 0, 0, {&kit.kindB});
  Phase& kindBCrossing = kit.AddPhase(1, 1, 0, {&kit.kindB});
  kit.Initialize();
  Road first(kit.level), second(kit.level);
  first.Generate(Vector3(0), kindA, nullptr);
  EXPECT_EQ(Sequence(first), (Names{"SA", "A", "A"}));
  second.Generate(first.EndPosition(), kindB, &first);
  EXPECT_EQ(Sequence(second), (Names{"A", "A", "A"}));
  first.Generate(second.EndPosition(), kindBCrossing, &second);
  EXPECT_EQ(Sequence(first), (Names{"EA", "J", "SB"}));
  EXPECT_EQ(first.currentMainInfo, &kit.kindB);
}

TEST_F(RoadGeneration, ModulesTouchEdgeToEdgeAndTheEndIsTheFarEdgeOfTheLast) {
  Phase& phase = kit.AddPhase(1, 1, 0);
  kit.Initialize();
  Road road(kit.level);
  road.Generate(Vector3(0, 0, 100), phase, nullptr);
  ASSERT_EQ(Sequence(road), (Names{"SA", "EA", "J"}));
  using namespace RoadTest;
  EXPECT_FLOAT_EQ(road.StartModule()->Object().Position().z, 100 + START_LENGTH / 2);
  EXPECT_FLOAT_EQ(road.EndModule()->Object().Position().z, 100 + START_LENGTH + END_LENGTH + JUNCTION_LENGTH / 2);
  EXPECT_FLOAT_EQ(road.EndPosition().z, 100 + START_LENGTH + END_LENGTH + JUNCTION_LENGTH);
  EXPECT_EQ(road.StartPosition(), Vector3(0, 0, 100));
  EXPECT_TRUE(road.LastModuleCrossing());
  const Bounds b = road.GetRoadBounds();
  EXPECT_FLOAT_EQ(b.Min().z, 100);
  EXPECT_FLOAT_EQ(b.Max().z, road.EndPosition().z);
}

TEST_F(RoadGeneration, RegeneratingParksTheOldModulesFirst) {
  Phase& phase = kit.AddPhase(1, 0, 0);
  kit.Initialize();
  Road road(kit.level);
  road.Generate(Vector3(0), phase, nullptr);
  Module* firstStart = road.StartModule();
  road.Generate(Vector3(0, 0, 500), phase, &road);
  EXPECT_EQ(Sequence(road), (Names{"A", "A", "A"}));
  EXPECT_FALSE(firstStart->IsActive());
  EXPECT_EQ(firstStart->Object().Position(), Vector3(0, 0, -50));
  EXPECT_FALSE(firstStart->Enabled());
}

// The mended null draw: a weighted draw can give none (rounding at the top of the range); the step
// given none places nothing in its slot and the road goes on.
TEST_F(RoadGeneration, AStepGivenNoRecordPlacesNothingInItsSlot) {
  // A weight that no running sum ever reaches stands for a draw that finds nothing.
  JunctionSpawnInfo unreachable;
  unreachable.templateObject = &kit.junction;
  unreachable.spawnWeight = std::numeric_limits<float>::quiet_NaN();

  {
    SCOPED_TRACE("open stretch: the end cap is placed and no crossing is forced");
    Kit k;
    Phase& phase = k.AddPhase(1, 1, 0);
    phase.junctionModules = {&unreachable};
    k.Initialize();
    Road road(k.level);
    road.Generate(Vector3(0), phase, nullptr);
    EXPECT_EQ(Sequence(road), (Names{"SA", "EA", "SA"}));
    EXPECT_EQ(road.forceJunction, nullptr);
  }
  {
    SCOPED_TRACE("no stretch: the crossing slots stay empty and the road ends where it starts");
    Kit k;
    Phase& phase = k.AddPhase(0, 1, 0);
    phase.junctionModules = {&unreachable};
    k.Initialize();
    Road road(k.level);
    road.Generate(Vector3(0, 0, 30), phase, nullptr);
    EXPECT_TRUE(Sequence(road).empty());
    EXPECT_EQ(road.StartModule(), nullptr);
    EXPECT_EQ(road.EndPosition(), Vector3(0, 0, 30));
    EXPECT_EQ(road.GetRoadBounds().center, Vector3(0, 0, 30));
    EXPECT_FALSE(road.LastModuleCrossing());
  }
  {
    SCOPED_TRACE("no main kind drawn: the stretch does not open, so the next slot draws again");
    Kit k;
    Phase& phase = k.AddPhase(1, 0, 0);
    k.Initialize();
    Road road(k.level);
    road.SpawnStartCap(nullptr);
    EXPECT_FALSE(road.BeganMainSpawning());
    road.SpawnMain(nullptr);
    road.SpawnEndCap(nullptr);
    road.SpawnJunction(nullptr, phase);
    road.SpawnRailway(nullptr, phase);
    EXPECT_TRUE(Sequence(road).empty());
  }
}

TEST_F(RoadGeneration, CapsSetTheOpenStretchEvenWhenNoCopyIsFree) {
  kit.AddPhase(1, 0, 0);
  kit.Initialize();
  Road road(kit.level);
  // Take every start cap copy, so the next start cap finds none.
  for (int i = 0; i < Road::COPIES_PER_TEMPLATE; ++i) {
    MainCap* cap = nullptr;
    ASSERT_TRUE(road.MainStartCapPool()->TryGetInactiveFromPool(&kit.startA, cap));
    cap->Spawn(Vector3(0, 0, 1000.f + 100.f * static_cast<float>(i)), Math::Identity());
  }
  road.SpawnStartCap(&kit.kindA);
  EXPECT_TRUE(road.BeganMainSpawning());
  EXPECT_EQ(road.EndModule(), nullptr);
  road.SpawnEndCap(&kit.kindA);
  EXPECT_FALSE(road.BeganMainSpawning());
  EXPECT_NE(road.EndModule(), nullptr);
}

TEST_F(RoadGeneration, PoolsHoldThreeCopiesOfEveryTemplateTheLevelNames) {
  kit.AddPhase(1, 0, 0, {&kit.kindA, &kit.kindB});
  Phase& noCrossings = kit.AddPhase(1, 0, 0);
  noCrossings.junctionModules.clear();
  noCrossings.railwayModules.clear();
  kit.Initialize();
  Road road(kit.level);
  ASSERT_NE(road.MainPool(), nullptr);
  EXPECT_EQ(road.MainPool()->PoolObjectCount, 6);
  EXPECT_EQ(road.MainStartCapPool()->PoolObjectCount, 6);
  EXPECT_EQ(road.MainEndCapPool()->PoolObjectCount, 6);
  EXPECT_EQ(road.JunctionPool()->PoolObjectCount, 3);
  EXPECT_EQ(road.RailwayPool()->PoolObjectCount, 3);

  Kit onlyMain;
  Phase& p = onlyMain.AddPhase(1, 0, 0);
  p.junctionModules.clear();
  p.railwayModules.clear();
  onlyMain.Initialize();
  Road plain(onlyMain.level);
  EXPECT_EQ(plain.JunctionPool(), nullptr);
  EXPECT_EQ(plain.RailwayPool(), nullptr);
  EXPECT_NE(plain.MainPool(), nullptr);
}

}  // namespace
}  // namespace Korvane
