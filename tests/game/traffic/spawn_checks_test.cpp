// The vehicle manager's spawn checks: chances, caps and counters, lane choice and clearance, and
// what junction, chase and railway spawns set on the vehicle and the module.
#include <gtest/gtest.h>

#include <set>

#include "game/road/ModuleManager.h"
#include "tests/game/traffic/TrafficTestKit.h"

namespace Korvane::TrafficTest {
namespace {

// Selects which of the four spawn checks a row runs, and with it which of the level's chances is
// varied.
enum class Check { Main, Junction, Chase, Railway };

struct ChanceCase {
  const char* name;
  Check check;
  float chance;
  bool spawns;
};

class SpawnChances : public TrafficWorld, public ::testing::WithParamInterface<ChanceCase> {
 protected:
  void Run(Check check) {
    switch (check) {
      case Check::Main:
        manager->SpawnTrafficMainsCheck(&kit->level);
        break;
      case Check::Junction:
        manager->SpawnJunctionVehiclesCheck(junction, &kit->level);
        break;
      case Check::Chase:
        manager->SpawnChaseVehiclesCheck(junction, &kit->level);
        break;
      case Check::Railway:
        manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
        break;
    }
  }
  // Sums all three counters, so one test body serves every kind. A row runs a single check, so the
  // kinds it does not spawn add 0.
  int Out() const {
    return manager->ActiveTrafficCount() + manager->ActiveChaseVehicleCount() + manager->ActiveTrainCount();
  }
};

// A chance of 1 spawns at every check that finds a lane and a free vehicle; a chance of 0 at none of
// many (only a draw of exactly 0 would pass).
TEST_P(SpawnChances, SpawnWhenTheChancePasses) {
  const ChanceCase& c = GetParam();
  Level& level = kit->level;
  // All four chances start at 0.5 and only the one under test is then set to 0 or 1. A check that
  // read another kind's chance would spawn in some of the 40 rounds, and the total would almost
  // surely be neither 0 nor 40.
  level.trafficMainSpawnChance = level.trafficJunctionSpawnChance = level.chaseSpawnChance = level.trainSpawnChance =
      0.5f;
  (c.check == Check::Main       ? level.trafficMainSpawnChance
   : c.check == Check::Junction ? level.trafficJunctionSpawnChance
   : c.check == Check::Chase    ? level.chaseSpawnChance
                                : level.trainSpawnChance) = c.chance;
  // Start comes after the chances are set because they also decide which pools are built.
  Start();
  int spawned = 0;
  for (int i = 0; i < 40; ++i) {
    Run(c.check);
    spawned += Out();
    // Every round starts with nothing out, so neither the caps nor an occupied lane can hold back
    // a spawn, and each round adds at most 1.
    manager->DespawnAllVehicles();
    // The crossing's flag outlives its train, so it is cleared by hand to make the rounds alike.
    railway->SetTrainInAnyLane(false);
  }
  if (c.spawns)
    EXPECT_EQ(spawned, 40);
  else
    EXPECT_EQ(spawned, 0);
}

INSTANTIATE_TEST_SUITE_P(Checks, SpawnChances,
                         ::testing::Values(ChanceCase{"main_1", Check::Main, 1.f, true},
                                           ChanceCase{"main_0", Check::Main, 0.f, false},
                                           ChanceCase{"junction_1", Check::Junction, 1.f, true},
                                           ChanceCase{"junction_0", Check::Junction, 0.f, false},
                                           ChanceCase{"chase_1", Check::Chase, 1.f, true},
                                           ChanceCase{"chase_0", Check::Chase, 0.f, false},
                                           ChanceCase{"railway_1", Check::Railway, 1.f, true},
                                           ChanceCase{"railway_0", Check::Railway, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using SpawnChecks = TrafficWorld;

TEST_F(SpawnChecks, TheTrafficCapHoldsBackMainJunctionTrafficAndTrainsButNotChaseVehicles) {
  // Set before Start, which builds the pools from it.
  cap = 4;
  Start();
  for (int i = 0; i < 4; ++i) {
    manager->SpawnTrafficMainsCheck(&kit->level);
    Frame();
  }
  // The cap must really be reached here, or the ten rounds below would not show what holds the
  // spawns back.
  ASSERT_EQ(manager->ActiveTrafficCount(), 4);
  for (int i = 0; i < 10; ++i) {
    manager->SpawnTrafficMainsCheck(&kit->level);
    manager->SpawnJunctionVehiclesCheck(junction, &kit->level);
    manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
    Frame();
  }
  EXPECT_EQ(manager->ActiveTrafficCount(), 4);
  EXPECT_EQ(manager->ActiveTrainCount(), 0);
  // A check that is held back must leave the module unmarked: the flags say that something was
  // spawned there, not that it was tried.
  EXPECT_FALSE(junction->IsTrafficJunction);
  EXPECT_FALSE(railway->TrainInAnyLane());
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  EXPECT_EQ(manager->ActiveChaseVehicleCount(), 1) << "chase vehicles have a cap of their own";
}

TEST_F(SpawnChecks, CountersFollowEverySpawnAndDespawnAndDespawnAllEndsAtZeroWithTheSirensSilent) {
  Start();
  manager->SpawnTrafficMainsCheck(&kit->level);
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
  EXPECT_EQ(manager->ActiveTrafficCount(), 1);
  EXPECT_EQ(manager->ActiveChaseVehicleCount(), 1);
  EXPECT_EQ(manager->ActiveTrainCount(), 1);
  ChaseVehicle* police = Active(manager->ChasePool()).front();
  Frame(3);
  const Siren* siren = static_cast<PoliceVehicle*>(police)->siren;
  ASSERT_TRUE(siren->Audio()->IsPlaying());
  // The car is despawned directly, not through the manager, and the count still has to drop.
  Active(manager->TrafficPool()).front()->Despawn();
  EXPECT_EQ(manager->ActiveTrafficCount(), 0);
  manager->DespawnAllVehicles();
  EXPECT_EQ(manager->ActiveTrafficCount(), 0);
  EXPECT_EQ(manager->ActiveChaseVehicleCount(), 0);
  EXPECT_EQ(manager->ActiveTrainCount(), 0);
  // A single despawn leaves a police car standing where it was, but a full reset must also bring
  // it to the parking position.
  EXPECT_EQ(police->Object().Position(), POOL_PARK_POSITION)
      << "a police car left where it was is parked by a full reset";
  EXPECT_FALSE(siren->Audio()->IsPlaying());
  EXPECT_FALSE(manager->PlayerVehicle()->IsActive());
  // The lanes' own counts have to return to 0 as well, because a chase vehicle only takes a
  // crossing lane that counts no vehicle.
  for (const Lane& lane : junction->Lanes()) EXPECT_EQ(lane.VehicleCount(), 0);
}

TEST_F(SpawnChecks, MainTrafficTakesItsLanesFlowForSpeedDirectionAndFacing) {
  struct FlowCase {
    Flow flow;
    float speed;
    float yaw;
  };
  for (const FlowCase& c : {FlowCase{Flow::Positive, 18.f, 0.f}, FlowCase{Flow::Negative, 14.f, 180.f}}) {
    SetMainFlows(c.flow);
    // The world is started once. In the second pass the flow is changed on lanes already in use,
    // and the next spawn must pick up the new one.
    if (!manager) Start();
    manager->SpawnTrafficMainsCheck(&kit->level);
    const auto out = Active(manager->TrafficPool());
    ASSERT_EQ(out.size(), 1u);
    TrafficVehicle* car = out.front();
    EXPECT_EQ(car->DriveDirection(), c.flow);
    EXPECT_FLOAT_EQ(car->TargetSpeed(), c.speed);
    // Read before any frame has run, so the speed comes from the spawn and not from accelerating.
    EXPECT_FLOAT_EQ(car->Speed(), c.speed) << "starts at its target speed";
    EXPECT_NEAR(AngleBetween(car->Object().Rotation(), Math::Euler(0, c.yaw, 0)), 0.f, 0.1f);
    EXPECT_FLOAT_EQ(car->Object().Position().z, SPAWN_Z);
    EXPECT_EQ(car->Lane()->VehicleCount(), 1);
    manager->DespawnAllVehicles();
  }
}

TEST_F(SpawnChecks, OnlyTheLanesTheRecordAllowsAndThatAreClearAreChosen) {
  // With lanes 1, 3 and 5 ruled out only 2 and 4 remain, and thirty draws make it all but certain
  // that both turn up.
  kit->traffic.canSpawnInLane1 = kit->traffic.canSpawnInLane3 = kit->traffic.canSpawnInLane5 = false;
  Start();
  std::set<int> used;
  for (int i = 0; i < 30; ++i) {
    int lane = 0;
    ASSERT_TRUE(manager->GetSpawnableMainLane(kit->traffic, lane));
    used.insert(lane);
    EXPECT_TRUE(ModuleManager::LaneNumbersTemp.empty()) << "the shared scratch list is left empty";
  }
  EXPECT_EQ(used, (std::set<int>{2, 4}));

  // Something standing 10 m from lane 2's spawn point, within the 25 m that must be clear.
  Obstacle(Vector3(LaneX(2), 0, SPAWN_Z - 10.f));
  // A frame runs after each obstacle is placed and before the lanes are asked about again.
  Frame();
  for (int i = 0; i < 20; ++i) {
    int lane = 0;
    ASSERT_TRUE(manager->GetSpawnableMainLane(kit->traffic, lane));
    EXPECT_EQ(lane, 4);
  }
  // This one stands 20 beyond the spawn point, the other 10 before it: the 25 that must be clear
  // reaches both ways along the lane.
  Obstacle(Vector3(LaneX(4), 0, SPAWN_Z + 20.f));
  Frame();
  int lane = 0;
  EXPECT_FALSE(manager->GetSpawnableMainLane(kit->traffic, lane));
  // The variable was 0 before the call, so the -1 has to be written by it when no lane is found.
  EXPECT_EQ(lane, -1);
  manager->SpawnTrafficMainsCheck(&kit->level);
  EXPECT_EQ(manager->ActiveTrafficCount(), 0) << "no lane: no spawn";
}

TEST_F(SpawnChecks, ARecordThatAllowsNoLaneOfTheModuleNeverSpawnsThere) {
  kit->chase.canSpawnInLane1 = kit->chase.canSpawnInLane2 = kit->chase.canSpawnInLane3 = false;  // the junction has 3
  kit->trains.canSpawnInLane1 = kit->trains.canSpawnInLane2 = false;                             // the crossing has 2
  Start();
  // The chances alone would allow a spawn, so the checks are repeated to show that it is the
  // record that rules it out every time.
  for (int i = 0; i < 10; ++i) {
    manager->SpawnChaseVehiclesCheck(junction, &kit->level);
    manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
  }
  EXPECT_EQ(manager->ActiveChaseVehicleCount(), 0);
  EXPECT_EQ(manager->ActiveTrainCount(), 0);
  int lane = 0;
  EXPECT_FALSE(manager->GetSpawnableTrainLane(*railway, kit->trains, lane));
  EXPECT_EQ(lane, -1);
}

// Junction traffic only needs the lane clear around its spawn point; a chase vehicle needs it empty.
TEST_F(SpawnChecks, ChaseVehiclesShunLanesThatHoldAVehicleWhileJunctionTrafficOnlyNeedsThemClear) {
  Start();
  // The counts are raised without placing any vehicle, so each lane is occupied by its count yet
  // physically clear. That separates the two rules: chase vehicles go by the count, junction
  // traffic by the space around the spawn point.
  for (Lane& lane : junction->Lanes()) lane.IncrementVehicleCount();  // taken, by vehicles far along them
  for (int i = 0; i < 5; ++i) manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  EXPECT_EQ(manager->ActiveChaseVehicleCount(), 0);
  EXPECT_FALSE(junction->IsChaseJunction);
  manager->SpawnJunctionVehiclesCheck(junction, &kit->level);
  ASSERT_EQ(manager->ActiveTrafficCount(), 1);
  EXPECT_TRUE(junction->IsTrafficJunction);
  TrafficVehicle* car = Active(manager->TrafficPool()).front();
  // The car must be on a crossing lane, because the checks that follow take its flow, spawn point
  // and facing from that lane.
  ASSERT_TRUE(car->Lane()->Crossing());
  EXPECT_FLOAT_EQ(car->TargetSpeed(), 12.f) << "the junction speed, whatever the flow";
  EXPECT_EQ(car->DriveDirection(), car->Lane()->Flow());
  EXPECT_EQ(car->Object().Position(), car->Lane()->spawnPosition);
  EXPECT_NEAR(AngleBetween(car->Object().Rotation(), car->Lane()->GetRotationByFlow()), 0.f, 0.1f);
  // Takes back only what the test added by hand, leaving the count that belongs to the spawned
  // car.
  for (Lane& lane : junction->Lanes()) lane.DecrementVehicleCount();
}

TEST_F(SpawnChecks, AChaseVehicleTakesItsRecordsSpeedAndStopAndAMainLaneToStandAcross) {
  kit->chase.driveSpeed = 31;
  kit->chase.stopAtJunctionCrossing = true;
  Start();
  std::set<float> stopXs;
  for (int i = 0; i < 30; ++i) {
    manager->SpawnChaseVehiclesCheck(junction, &kit->level);
    ChaseVehicle* v = Active(manager->ChasePool()).front();
    EXPECT_TRUE(v->stopAtJunctionCrossing);
    EXPECT_FLOAT_EQ(v->TargetSpeed(), 31.f);
    EXPECT_TRUE(junction->IsChaseJunction);
    bool onMainLane = false;
    // A stop is accepted only if it equals a main lane's spawn point exactly. Which lane it was is
    // collected by x below, since the lanes differ in x.
    for (const Lane& lane : Management::LevelManager::Lanes()) onMainLane |= v->stopPosition == lane.spawnPosition;
    EXPECT_TRUE(onMainLane) << "stops where a main lane's spawn point is";
    stopXs.insert(v->stopPosition.x);
    manager->DespawnAllVehicles();
  }
  EXPECT_EQ(stopXs.size(), 5u) << "any of the five lanes";
  // Changed after Start and with the pool already built: the vehicle reads its record at each
  // spawn, so the very next one must have the new value.
  kit->chase.stopAtJunctionCrossing = false;
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  EXPECT_FALSE(Active(manager->ChasePool()).front()->stopAtJunctionCrossing);
}

TEST_F(SpawnChecks, ATrainTakesATrackAndASpeedOfTheLevelAndMarksTheCrossing) {
  // Two speeds and the crossing's two tracks; both sets below must come out complete, so neither
  // choice may be fixed.
  kit->level.trainSpeeds = {20, 30};
  Start();
  std::set<float> speeds;
  std::set<int> tracks;
  for (int i = 0; i < 20; ++i) {
    manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
    EXPECT_TRUE(railway->TrainInAnyLane());
    Train* t = Active(manager->TrainPool()).front();
    speeds.insert(t->TargetSpeed());
    tracks.insert(t->Lane()->Number());
    EXPECT_EQ(t->Object().Position(), t->Lane()->spawnPosition);
    // Takes the train back before the next round, so that front() above always returns the one
    // just spawned.
    manager->DespawnAllVehicles();
  }
  EXPECT_EQ(speeds, (std::set<float>{20.f, 30.f}));
  EXPECT_EQ(tracks, (std::set<int>{1, 2}));
  // The crossing forgets its train when it is placed again.
  railway->Despawn();
  railway->Spawn(Vector3(0, 0, RAILWAY_Z), Quaternion(1, 0, 0, 0));
  EXPECT_FALSE(railway->TrainInAnyLane());
}

TEST_F(SpawnChecks, ALevelThatNeedsNoKindOfVehicleBuildsNoPoolAndItsChecksDoNothing) {
  // The main and junction chances share the traffic pool, so both have to be 0 for it not to be
  // built.
  kit->level.trafficMainSpawnChance = kit->level.trafficJunctionSpawnChance = kit->level.chaseSpawnChance =
      kit->level.trainSpawnChance = 0;
  Start();
  EXPECT_EQ(manager->TrafficPool(), nullptr);
  EXPECT_EQ(manager->ChasePool(), nullptr);
  EXPECT_EQ(manager->TrainPool(), nullptr);
  // From here on every check meets a pool that is null and must return without touching it.
  manager->SpawnTrafficMainsCheck(&kit->level);
  manager->SpawnJunctionVehiclesCheck(junction, &kit->level);
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
  manager->DespawnTrafficCheck(Vector3(0, 0, SPAWN_Z), Vector3(0, 0, DESPAWN_Z));
  manager->DespawnAllVehicles();
  EXPECT_EQ(manager->ActiveTrafficCount() + manager->ActiveChaseVehicleCount() + manager->ActiveTrainCount(), 0);
  ASSERT_NE(manager->PlayerVehicle(), nullptr) << "the player vehicle is made all the same";
}

TEST_F(SpawnChecks, PoolsHoldTheCapPerTrafficAndChaseRecordAndSixTrainsOrTheRecordsOwnSize) {
  // The caps give the traffic and chase pools their sizes, 3 and 2. The train pool has no cap to
  // follow and takes the record's own size, 2, because the override is switched on.
  cap = 3;
  chaseCap = 2;
  kit->trains.overridePoolSize = true;
  kit->trains.poolSize = 2;
  Start();
  EXPECT_EQ(manager->TrafficPool()->PoolObjectCount, 3);
  EXPECT_EQ(manager->ChasePool()->PoolObjectCount, 2);
  EXPECT_EQ(manager->TrainPool()->PoolObjectCount, 2);
  EXPECT_TRUE(Active(manager->TrafficPool()).empty()) << "all parked at first";
  EXPECT_EQ(manager->ActiveTrafficCount(), 0);
}

}  // namespace
}  // namespace Korvane::TrafficTest
