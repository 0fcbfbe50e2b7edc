// Levels and phases: spawn permissions and collections, extracted pool tables, bend turns, flows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/level/Level.h"

namespace Korvane {
namespace {

// The tests compare templates by address, so what matters is that these are three distinct
// objects. Nothing here builds a scene object from them, which is why they can do without a build
// function.
const Template T1{"T1", nullptr};
const Template T2{"T2", nullptr};
const Template T3{"T3", nullptr};

// One row gives the module lists the phase receives, the four level chances and the four
// permissions that must follow. The traffic, chase and train lists are filled in every row, so a
// refusal comes from the modules or the chances.
struct PermissionCase {
  const char* name;
  bool mainModules, junctionModules, railwayModules;
  float mainChance, junctionChance, chaseChance, trainChance;
  bool expectMain, expectJunction, expectChase, expectRailway;
};

class LevelPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(LevelPermissions, FollowModulesListsAndChances) {
  const PermissionCase& c = GetParam();
  // Phase and level store the addresses of these records, so the records are declared first and
  // outlive both.
  MainSpawnInfo main;
  JunctionSpawnInfo junction;
  RailwaySpawnInfo railway;
  TrafficSpawnInfo car;
  ChaseSpawnInfo police;
  TrainSpawnInfo train;
  Phase phase;
  if (c.mainModules) phase.mainModules = {&main};
  if (c.junctionModules) phase.junctionModules = {&junction};
  if (c.railwayModules) phase.railwayModules = {&railway};
  Level level;
  level.phases = {&phase};
  level.traffic = {&car};
  level.chaseInfo = {&police};
  level.trains = {&train};
  level.trafficMainSpawnChance = c.mainChance;
  level.trafficJunctionSpawnChance = c.junctionChance;
  level.chaseSpawnChance = c.chaseChance;
  level.trainSpawnChance = c.trainChance;
  // Every list and chance has to be in place by now, because Initialize works out the permissions
  // and builds the collections read below.
  level.Initialize();
  EXPECT_EQ(level.CanSpawnMainVehicles(), c.expectMain);
  EXPECT_EQ(level.CanSpawnJunctionVehicles(), c.expectJunction);
  EXPECT_EQ(level.CanSpawnChaseVehicles(), c.expectChase);
  EXPECT_EQ(level.CanSpawnRailwayVehicles(), c.expectRailway);
  // Main and junction traffic share one collection, so either permission is enough for it to
  // exist. The third row has a main chance of 0 and a junction chance of 0.3, and still expects
  // it.
  EXPECT_EQ(level.TrafficSpawnCollection() != nullptr, c.expectMain || c.expectJunction);
  EXPECT_EQ(level.ChaseSpawnCollection() != nullptr, c.expectChase);
  EXPECT_EQ(level.TrainSpawnCollection() != nullptr, c.expectRailway);
}

// In the second row all chances are 1 but the phase has no junction modules, so chase vehicles are
// refused together with junction traffic while trains stay allowed. In the last row the train
// chance is 1 and the railway list is empty, so the missing modules alone block the trains.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPermissions,
    ::testing::Values(
        PermissionCase{"everything", true, true, true, 0.5f, 0.5f, 0.5f, 0.5f, true, true, true, true},
        PermissionCase{"no_junctions_no_junction_or_chase", true, false, true, 1, 1, 1, 1, true, false, false, true},
        PermissionCase{"junction_chance_only_builds_traffic_once", false, true, false, 0, 0.3f, 0, 0, false, true,
                       false, false},
        PermissionCase{"zero_chances_allow_nothing", true, true, true, 0, 0, 0, 0, false, false, false, false},
        PermissionCase{"no_railways_no_trains", true, true, false, 0, 0, 0, 1, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows both ways to be refused. Lane blocks have a list but a chance of 0, and abilities have a
// chance of 1 but no list. Decals and valuables have both and are allowed.
TEST(Level, LaneObjectPermissionsNeedAListAndAChance) {
  DecalSpawnInfo decal;
  LaneBlockSpawnInfo block;
  ValuablePickupSpawnInfo coin;
  Level level;
  level.laneDecals = {&decal};
  level.laneBlocks = {&block};
  level.valuables = {&coin};
  level.decalSpawnChance = 0.5f;
  level.laneBlockSpawnChance = 0;
  level.valuableSpawnChance = 1;
  level.abilitySpawnChance = 1;  // but no abilities listed
  level.Initialize();
  EXPECT_TRUE(level.CanSpawnLaneDecals());
  EXPECT_FALSE(level.CanSpawnLaneBlocks());
  EXPECT_TRUE(level.CanSpawnValuables());
  EXPECT_FALSE(level.CanSpawnAbilities());
  // Stops the test here on null, since the next line dereferences the collection.
  ASSERT_NE(level.ValuablePickupSpawnCollection(), nullptr);
  EXPECT_EQ(level.ValuablePickupSpawnCollection()->Count(), 1);
  // The block list holds a record, yet a chance of 0 means no collection is built, so users of
  // this getter must expect null.
  EXPECT_EQ(level.LaneBlockSpawnCollection(), nullptr);
}

TEST(Level, PermissionsOnlyEverTurnOn) {
  MainSpawnInfo main;
  TrafficSpawnInfo car;
  Phase phase;
  phase.mainModules = {&main};
  Level level;
  level.phases = {&phase};
  level.traffic = {&car};
  level.trafficMainSpawnChance = 1;
  level.Initialize();
  // The second Initialize finds no traffic, but the permission granted by the first one remains.
  // Emptying a list and initializing again therefore does not withdraw a permission.
  level.traffic.clear();
  level.Initialize();
  EXPECT_TRUE(level.CanSpawnMainVehicles());
}

TEST(Phase, EmptyListLeavesItsCollectionAsItWas) {
  MainSpawnInfo main;
  JunctionSpawnInfo junction;
  Phase phase;
  // With both lists still empty this call builds nothing, so the getter returns null and not an
  // empty collection.
  phase.CreateWeightedCollections();
  EXPECT_EQ(phase.MainModuleSpawnCollection(), nullptr);
  phase.mainModules = {&main};
  phase.junctionModules = {&junction};
  phase.CreateWeightedCollections();
  // The address is kept so that the check further down can tell an untouched collection from a
  // rebuilt one with the same count.
  auto* built = phase.JunctionSpawnCollection();
  ASSERT_NE(built, nullptr);
  phase.junctionModules.clear();
  // The same record listed twice counts as two entries here, unlike in the Extract methods, which
  // drop repeats.
  phase.mainModules = {&main, &main};
  phase.CreateWeightedCollections();
  EXPECT_EQ(phase.JunctionSpawnCollection(), built);
  EXPECT_EQ(phase.JunctionSpawnCollection()->Count(), 1);
  EXPECT_EQ(phase.MainModuleSpawnCollection()->Count(), 2);
}

TEST(Level, ExtractedTemplatesAreListedOnceInFirstSeenOrder) {
  MainSpawnInfo m1, m2, m3, noTemplate;
  m1.templateObject = &T2;
  m1.startModuleCap = &T1;
  m1.endModuleCap = &T3;
  m2.templateObject = &T1;
  m2.startModuleCap = &T1;
  m3.templateObject = &T2;  // also used by another phase
  noTemplate.endModuleCap = &T2;
  Phase p1, p2;
  p1.mainModules = {&m1, &m2};
  // The order of the phases, and of the modules within each, decides the order of the result. m1
  // sits in both phases and m3 repeats its template, so repeats have to be caught across phases as
  // well as within one.
  p2.mainModules = {&noTemplate, &m3, &m1};
  Level level;
  level.phases = {&p1, &p2};
  using V = std::vector<const Template*>;
  // p1 gives T2 from m1 and T1 from m2. In p2 the record without a template is skipped, and m3 and
  // m1 only bring T2 again. Initialize has not been called, so extraction must work from the plain
  // lists.
  EXPECT_EQ(level.ExtractAllMainModuleTemplates(), (V{&T2, &T1}));
  EXPECT_EQ(level.ExtractAllMainStartCapModuleTemplates(), (V{&T1}));
  // Each extraction looks at its own field alone: noTemplate adds nothing to the main list above
  // but supplies T2 here, after T3 from m1.
  EXPECT_EQ(level.ExtractAllEndCapModuleTemplates(), (V{&T3, &T2}));
}

TEST(Level, ExtractedRecordsLeaveOutThoseWithoutATemplate) {
  TrafficSpawnInfo a, b, none;
  a.templateObject = &T1;
  b.templateObject = &T1;  // a different record with the same template stays
  Level level;
  // Repeats are judged by the address of the record. The second &a is dropped, while b stays
  // although it shares T1 with a.
  level.traffic = {&a, &none, &b, &a};
  EXPECT_EQ(level.ExtractAllTrafficInfo(), (std::vector<TrafficSpawnInfo*>{&a, &b}));
  AbilityPickupSpawnInfo shield, magnet;
  shield.templateObject = &T1;
  shield.playerAbilityTemplate = &T3;
  // Without a pickup template magnet is left out of the record list. The ability template it
  // shares with shield still appears once in the last list.
  magnet.playerAbilityTemplate = &T3;
  level.abilities = {&shield, &magnet};
  EXPECT_EQ(level.ExtractAllAbilityPickupInfo(), (std::vector<AbilityPickupSpawnInfo*>{&shield}));
  EXPECT_EQ(level.ExtractAllPlayerAbilityTemplates(), (std::vector<const Template*>{&T3}));
}

TEST(Level, RandomTrainSpeedChoosesAmongSeveral) {
  Level level;
  // With no speeds listed the answer is a fixed 25.
  EXPECT_EQ(level.GetRandomTrainSpeed(), 25.f);
  level.trainSpeeds = {20, 30, 40};
  Random::Seed(3);
  // Seeding twice with the same value replays the same draw, so this is the index the level must
  // pick. It holds only while GetRandomTrainSpeed makes this very call as its first draw; another
  // range or an extra draw would break the match.
  const int expected = Random::Range(0, 3);
  Random::Seed(3);
  EXPECT_EQ(level.GetRandomTrainSpeed(), level.trainSpeeds[static_cast<size_t>(expected)]);
}

TEST(Level, PhaseLookupIsBoundsChecked) {
  Phase p;
  Level level;
  level.phases = {&p};
  EXPECT_EQ(level.GetPhase(0), &p);
  // With one phase the only valid index is 0. An index equal to the size and a negative one both
  // give null.
  EXPECT_EQ(level.GetPhase(1), nullptr);
  EXPECT_EQ(level.GetPhase(-1), nullptr);
}

TEST(Phase, SequentialTurnsCycleAndResetToTheFirst) {
  Phase phase;
  phase.bendMode = BendMode::Sequential;
  phase.worldBendSequence = {WorldBend(1, 10), WorldBend(2, 20), WorldBend(3, 30)};
  // Reading the current turn does not advance the sequence, so the first step below still starts
  // from the first bend.
  EXPECT_EQ(phase.GetCurrentWorldTurn().BendAmount(), 1);
  std::vector<float> next;
  // Four steps over three bends from index 0 visit indices 1, 2, 0 and 1, which gives amounts 2,
  // 3, 1 and 2.
  for (int i = 0; i < 4; ++i) next.push_back(phase.GetNextWorldTurn().BendAmount());
  EXPECT_EQ(next, (std::vector<float>{2, 3, 1, 2}));
  EXPECT_EQ(phase.GetCurrentWorldTurn().BendDuration(), 20);
  phase.ResetWorldBendSequence();
  EXPECT_EQ(phase.GetCurrentWorldTurn().BendAmount(), 1);
}

TEST(Phase, FixedPhaseKeepsOneBend) {
  Phase phase;
  EXPECT_EQ(phase.GetCurrentWorldTurn().BendDuration(), 15);
  phase.worldBend = WorldBend(7, 4);
  // The sequence is filled on purpose while bendMode keeps its default. Asking for the next turn
  // must then return worldBend and leave the sequence index at 0.
  phase.worldBendSequence = {WorldBend(1, 1), WorldBend(2, 2)};
  EXPECT_EQ(phase.GetNextWorldTurn().BendAmount(), 7);
  EXPECT_EQ(phase.GetNextWorldTurn().BendAmount(), 7);
  EXPECT_EQ(phase.currentSequenceTurnIndex, 0);
}

TEST(Phase, FlowsByLaneNumber) {
  Phase phase;
  // Each road kind gets a different lane, so a lookup that reads another kind's fields or is off
  // by one lane gives a wrong flow.
  phase.flowMainLane1 = Flow::Positive;
  phase.flowMainLane5 = Flow::Negative;
  phase.flowJunctionLane2 = Flow::Negative;
  phase.flowRailwayLane4 = Flow::Positive;
  EXPECT_EQ(phase.GetMainFlow(1), Flow::Positive);
  EXPECT_EQ(phase.GetMainFlow(5), Flow::Negative);
  EXPECT_EQ(phase.GetMainFlow(3), Flow::Random);
  EXPECT_EQ(phase.GetJunctionFlow(2), Flow::Negative);
  EXPECT_EQ(phase.GetRailwayFlow(4), Flow::Positive);
  // Lanes outside 1 to 5 answer Random, the same as lane 3, which was left unset. A caller cannot
  // tell a bad lane number from a lane with no fixed flow.
  for (int lane : {0, 6, -1})
    EXPECT_EQ(phase.GetMainFlow(lane), Flow::Random) << lane;
  EXPECT_EQ(phase.GetJunctionFlow(6), Flow::Random);
  EXPECT_EQ(phase.GetRailwayFlow(0), Flow::Random);
}

}  // namespace
}  // namespace Korvane
