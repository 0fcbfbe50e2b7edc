// The despawn checks: what has fallen off the world, fallen behind the player, driven out past the
// spawn line, or left its crossing lane's end, for each pool with its own set of rules.
#include <gtest/gtest.h>

#include "tests/game/traffic/TrafficTestKit.h"

namespace Korvane::TrafficTest {
namespace {

enum class Kind { Traffic, Chase, Train };
enum class Where { Main, Junction, Railway };

// A vehicle of one pool, placed on a lane of one kind at a fixed point, and whether the checks
// should take it away. The flow matters because it decides on which side the lane's end lies.
struct DespawnCase {
  const char* name;
  Kind kind;
  Where lane;
  Flow flow;
  Vector3 position;
  bool despawned;
};

constexpr float END = 60.f;  // crossing lanes end this far to either side

class DespawnRules : public TrafficWorld, public ::testing::WithParamInterface<DespawnCase> {};

TEST_P(DespawnRules, DespawnsWhatLeftThePlayingArea) {
  const DespawnCase& c = GetParam();
  Start();
  Lane* lane = &MainLane(1);
  // For crossing lanes the end is moved to +60 or -60 to match the flow under test. Main lanes
  // keep their own despawn position and only get the flow.
  if (c.lane != Where::Main) {
    std::vector<Lane>& lanes = c.lane == Where::Junction ? junction->Lanes() : railway->Lanes();
    lane = &lanes.front();
    lane->SetFlow(c.flow);
    lane->despawnPosition.x = c.flow == Flow::Positive ? END : -END;
  } else {
    lane->SetFlow(c.flow);
  }
  Vehicle* v = nullptr;
  if (c.kind == Kind::Traffic) v = (*manager->TrafficPool())[0];
  if (c.kind == Kind::Chase) v = (*manager->ChasePool())[0];
  if (c.kind == Kind::Train) v = (*manager->TrainPool())[0];
  // The speed is 0 and no frame is run, so the checks see exactly the position of the row.
  v->SetLane(lane, 0.f, c.flow);
  v->Spawn(c.position, Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(v->IsActive());
  const Vector3 spawn(LaneX(1), 0, SPAWN_Z), despawn(LaneX(1), 0, DESPAWN_Z);
  // All three checks run for every row. A vehicle that should stay must therefore be left alone by
  // the other pools' checks too, as with the train below the world, which the fall rule for
  // traffic and chase vehicles must not reach.
  manager->DespawnTrafficCheck(spawn, despawn);
  manager->DespawnChaseCheck(despawn);
  manager->DespawnTrainsCheck(despawn);
  EXPECT_EQ(!v->IsActive(), c.despawned);
}

const float X1 = LaneX(1);

// Rows come in pairs around a limit. Past the spawn line, 0.5 stays and 1.5 goes, so the line has
// some slack. Going left, x = 59 is where the car came from and stays, while -61 is beyond the end
// at -60 and goes. A main lane's end has the lane's own x, so a chase vehicle 1 to its right is
// past the end in positive flow but not in negative flow, which is why the row past the spawn line
// uses negative flow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DespawnRules,
    ::testing::Values(
        DespawnCase{"traffic_in_play", Kind::Traffic, Where::Main, Flow::Positive, {X1, 0, 100}, false},
        DespawnCase{"traffic_fallen_off", Kind::Traffic, Where::Main, Flow::Positive, {X1 - 30, -10.5f, 100}, true},
        DespawnCase{"traffic_fallen_off_a_crossing",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Positive,
                    {0, -10.5f, JUNCTION_Z},
                    true},
        DespawnCase{"traffic_behind", Kind::Traffic, Where::Main, Flow::Negative, {X1, 0, DESPAWN_Z - 0.5f}, true},
        DespawnCase{"traffic_just_past_the_spawn_line",
                    Kind::Traffic,
                    Where::Main,
                    Flow::Positive,
                    {X1, 0, SPAWN_Z + 0.5f},
                    false},
        DespawnCase{"traffic_out_past_the_spawn_line",
                    Kind::Traffic,
                    Where::Main,
                    Flow::Positive,
                    {X1, 0, SPAWN_Z + 1.5f},
                    true},
        DespawnCase{"crossing_traffic_beyond_the_spawn_line_stays",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Positive,
                    {0, 0, SPAWN_Z + 5},
                    false},
        DespawnCase{"crossing_traffic_short_of_its_end",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Positive,
                    {END - 1, 0, JUNCTION_Z},
                    false},
        DespawnCase{"crossing_traffic_past_its_end",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Positive,
                    {END + 1, 0, JUNCTION_Z},
                    true},
        DespawnCase{"crossing_traffic_past_its_end_going_left",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Negative,
                    {-END - 1, 0, JUNCTION_Z},
                    true},
        DespawnCase{"crossing_traffic_where_it_came_from_going_left",
                    Kind::Traffic,
                    Where::Junction,
                    Flow::Negative,
                    {END - 1, 0, JUNCTION_Z},
                    false},
        DespawnCase{"chase_in_play", Kind::Chase, Where::Junction, Flow::Positive, {0, 0, JUNCTION_Z}, false},
        DespawnCase{"chase_fallen_off", Kind::Chase, Where::Junction, Flow::Positive, {0, -10.5f, JUNCTION_Z}, true},
        DespawnCase{"chase_behind", Kind::Chase, Where::Junction, Flow::Positive, {0, 0, DESPAWN_Z - 1}, true},
        DespawnCase{"chase_past_its_end", Kind::Chase, Where::Junction, Flow::Positive, {END + 1, 0, JUNCTION_Z}, true},
        DespawnCase{"chase_past_the_spawn_line_stays",
                    Kind::Chase,
                    Where::Main,
                    Flow::Negative,
                    {X1 + 1, 0, SPAWN_Z + 5},
                    false},
        DespawnCase{"chase_past_a_main_lanes_end_x", Kind::Chase, Where::Main, Flow::Positive, {X1 + 1, 0, 100}, true},
        DespawnCase{"train_on_its_track", Kind::Train, Where::Railway, Flow::Positive, {0, 0, RAILWAY_Z}, false},
        DespawnCase{
            "train_below_the_world_stays", Kind::Train, Where::Railway, Flow::Positive, {0, -10.5f, RAILWAY_Z}, false},
        DespawnCase{"train_behind", Kind::Train, Where::Railway, Flow::Positive, {0, 0, DESPAWN_Z - 1}, true},
        DespawnCase{"train_past_its_end", Kind::Train, Where::Railway, Flow::Positive, {END + 1, 0, RAILWAY_Z}, true},
        DespawnCase{"train_past_its_end_going_left",
                    Kind::Train,
                    Where::Railway,
                    Flow::Negative,
                    {-END - 1, 0, RAILWAY_Z},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

using Despawning = TrafficWorld;

// A car knocked off the road drops out of the world, and is taken away at the next check wherever
// it is; the counters follow.
TEST_F(Despawning, ACarKnockedOffTheRoadIsTakenAwayOnceItFallsBelowTheWorld) {
  Start();
  // 120 to the side of lane 5 there is no floor under the car, so nothing stops its fall.
  TrafficVehicle* car = PlaceCar(MainLane(5), Vector3(LaneX(5) + 120.f, 0, 100), 0.f, Flow::Positive);
  car->Crash(false);  // off the floor's edge: it falls
  const Vector3 spawn(LaneX(1), 0, SPAWN_Z), despawn(LaneX(1), 0, DESPAWN_Z);
  // The first check comes when the car has started to fall but has not yet reached the limit,
  // which shows that leaving the road is not enough to be taken away.
  ASSERT_TRUE(RunUntil([&] { return car->Object().Position().y < -1.f; }, 120));
  manager->DespawnTrafficCheck(spawn, despawn);
  EXPECT_TRUE(car->IsActive()) << "still above the line";
  // The limit is read from the manager, so the test follows the constant if it changes. The wait
  // ends on the first frame below it, and only the explicit check after that removes the car.
  ASSERT_TRUE(RunUntil([&] { return car->Object().Position().y < Management::VehicleManager::DESPAWN_ZONE_Y; }, 240));
  manager->DespawnTrafficCheck(spawn, despawn);
  EXPECT_FALSE(car->IsActive());
  // Being taken away means three things for a traffic car: it is parked at the pool's position,
  // the manager's counter drops, and its lane no longer counts it.
  EXPECT_EQ(car->Object().Position(), POOL_PARK_POSITION);
  EXPECT_EQ(manager->ActiveTrafficCount(), 0);
  EXPECT_EQ(MainLane(5).VehicleCount(), 0);
}

}  // namespace
}  // namespace Korvane::TrafficTest
