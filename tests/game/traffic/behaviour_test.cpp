// What the vehicles do once out: traffic looks ahead and stops for good behind what blocks it,
// police cars halt across a main lane, trains run along their track, sirens wail only while out.
#include <gtest/gtest.h>

#include "content/vehicles/PlayerCar.h"
#include "engine/render/PropertyBlock.h"
#include "game/skins/ShaderParamCache.h"
#include "tests/game/traffic/TrafficTestKit.h"

namespace Korvane::TrafficTest {
namespace {

using Behaviour = TrafficWorld;

// ---- look-ahead ----

TEST_F(Behaviour, CarsOfOneFlowFollowEachOtherWithoutStoppingWhileBothDrive) {
  Start();
  // The second car starts 12 behind the first, middle to middle, and closes at 14 - 10 = 4 m/s, so
  // in the one second run below the gap shrinks from about 8 m to about 4 m. The car ahead stays
  // inside the rays the whole time, and the test depends on that: the follower must see it and
  // still not stop.
  TrafficVehicle* ahead = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 60), 10.f, Flow::Positive);
  TrafficVehicle* behind = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 48), 14.f, Flow::Positive);
  // The gap (about 8 m, within the rays' 15) closes at 4 m/s.
  Frame(60);
  EXPECT_EQ(behind->driveState, DriveState::Drive);
  EXPECT_EQ(ahead->driveState, DriveState::Drive);
  // Just under its 14 target, so a touch of braking would show while float noise does not.
  EXPECT_GT(behind->Speed(), 13.9f);
}

// Only the first car is stopped by hand. The second has to find it with its own ray, and the third
// has to find the second, which blocks it only once it is in Stop, because a car of the same flow
// that still drives is no blocker.
TEST_F(Behaviour, AStoppedCarStopsTheQueueBehindItSixBeforeEachHitPointForGood) {
  Start();
  TrafficVehicle* first = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 70), 0.f, Flow::Positive);
  first->driveState = DriveState::Stop;
  TrafficVehicle* second = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 50), 12.f, Flow::Positive);
  TrafficVehicle* third = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 30), 12.f, Flow::Positive);
  // The positions checked below are fixed at the moment each car enters Stop, so both must have
  // got there before any of them is read.
  ASSERT_TRUE(
      RunUntil([&] { return second->driveState == DriveState::Stop && third->driveState == DriveState::Stop; }, 300));
  // The first car's tail is where the second's ray hits; the second stops its middle 6 short of it.
  const float firstTail = 70.f - CAR_LENGTH / 2;
  // Object positions are car middles, so half a car length turns the first car's 70 into its tail.
  // The stop is the hit point less 6 and is where the second car's middle should end up.
  EXPECT_NEAR(second->stopPosition.z, firstTail - 6.f, 0.1f);
  const float secondTail = second->stopPosition.z - CAR_LENGTH / 2;
  Frame(180);
  EXPECT_NEAR(second->Object().Position().z, firstTail - 6.f, 0.3f);
  // The third saw the second once it was stopping, still rolling on: it halts 6 short of where the
  // second's tail was then, which is at or behind where it came to rest.
  EXPECT_LE(third->stopPosition.z, secondTail - 6.f + 0.1f) << "and so on down the queue";
  // The lower bound gives the third car's stop one ray length of room: the second car was still
  // rolling when it was seen, so its tail may have been that much further back than where it came
  // to rest.
  EXPECT_GT(third->stopPosition.z, secondTail - 6.f - TrafficVehicle::DEFAULT_RAY_DISTANCE);
  EXPECT_NEAR(third->Object().Position().z, third->stopPosition.z, 0.3f);
  EXPECT_FALSE(second->Crashed());
  EXPECT_FALSE(third->Crashed());
  // The blocker leaves; the queue stays where it stopped.
  first->Despawn();
  Frame(120);
  // Stop is final here. With the lane ahead empty for 120 frames the second car neither returns to
  // Drive nor creeps forward.
  EXPECT_EQ(second->driveState, DriveState::Stop);
  EXPECT_NEAR(second->Object().Position().z, firstTail - 6.f, 0.3f);
}

// The stop lies 6 before the hit point along the direction of travel, so for a car heading towards
// lower z the 6 is added. The obstacle is 1 deep around z = 40, its near face is at 40.5, and the
// car rests at 46.5.
TEST_F(Behaviour, ACarGoingTheOtherWayStopsBehindItsBlockerAlongItsOwnDirection) {
  SetMainFlows(Flow::Negative);
  Start();
  Obstacle(Vector3(LaneX(3), 0, 40), Vector3(2.f, 1.5f, 1.f));
  TrafficVehicle* car = PlaceCar(MainLane(3), Vector3(LaneX(3), 0, 60), 12.f, Flow::Negative);
  ASSERT_TRUE(RunUntil([&] { return car->driveState == DriveState::Stop; }, 120));
  EXPECT_NEAR(car->stopPosition.z, 40.5f + 6.f, 0.1f) << "the obstacle's near face plus 6";
  Frame(120);
  EXPECT_NEAR(car->Object().Position().z, 46.5f, 0.3f);
  // The speed is compared with a small threshold and not with zero, since braking ends in a slow
  // settling.
  EXPECT_LT(car->Speed(), 0.06f);
}

// A car crossing at a junction halts short of its blocker along x, where it travels.
TEST_F(Behaviour, JunctionTrafficStopsShortOfItsBlockerAlongTheCrossingRoad) {
  Start();
  Lane& lane = junction->Lanes().front();
  const float z = lane.spawnPosition.z;
  // The obstacle takes its z from the lane so that it stands in the car's path. It is 1 wide in x,
  // so its near face is at -20.5 and the stop 6 short of that is -26.5.
  Obstacle(Vector3(-20.f, 0, z), Vector3(1.f, 1.5f, 3.f));
  TrafficVehicle* car = PlaceCar(lane, lane.spawnPosition, 12.f, Flow::Positive);
  ASSERT_TRUE(RunUntil([&] { return car->driveState == DriveState::Stop; }, 300));
  EXPECT_NEAR(car->stopPosition.x, -20.5f - 6.f, 0.1f);
  Frame(150);
  EXPECT_NEAR(car->Object().Position().x, -26.5f, 0.3f);
  EXPECT_FALSE(car->Crashed());
}

// One vehicle ahead of a standing watcher and whether it counts as a blocker. The flags are
// independent: the crashed rows keep driving set, which shows that a wreck blocks even while its
// state still says Drive.
struct BlockCase {
  const char* name;
  bool sameFlow;
  bool driving;
  bool crashed;
  bool player;
  bool stops;
};

class WhatBlocks : public TrafficWorld, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(WhatBlocks, AVehicleAheadBlocksUnlessItDrivesInTheSameFlow) {
  const BlockCase& c = GetParam();
  auto& lanes = Management::LevelManager::Lanes();
  lanes[2].SetFlow(Flow::Negative);  // lane 3 runs the other way
  Start();
  // Both vehicles stand still, 10 apart from middle to middle, so the distance stays the same and
  // only the state and the flow decide the result.
  TrafficVehicle* watcher = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 20), 0.f, Flow::Positive);
  // The other vehicle is always put at lane 2's x, in front of the watcher, and given the same
  // drive direction. In the other-flow rows only the lane it belongs to changes, so the decision
  // has to come from that lane's flow.
  Lane& otherLane = c.sameFlow ? MainLane(2) : MainLane(3);
  RoadVehicle* other = nullptr;
  if (c.player) {
    auto* car = world->Instantiate(PlayerCar::TemplateObject())->GetComponent<PlayerVehicle>();
    // The lane is assigned while the car is out of play and before Spawn, the same order in which
    // a pooled car is put back on the road.
    car->Despawn();
    car->SetLane(&otherLane, 0.f, Flow::Positive);
    car->Spawn(Vector3(LaneX(2), 0, 30), Quaternion(1, 0, 0, 0));
    other = car;
  } else {
    other = PlaceCar(otherLane, Vector3(LaneX(2), 0, 30), 0.f, Flow::Positive);
  }
  // The state is changed after the vehicle has been placed, so the spawn cannot overwrite it.
  if (!c.driving) other->driveState = DriveState::Stop;
  if (c.crashed) other->Crash(false);
  Frame(4);  // looks ahead on one frame in three
  EXPECT_EQ(watcher->driveState == DriveState::Stop, c.stops);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatBlocks,
                         ::testing::Values(BlockCase{"same_flow_driving", true, true, false, false, false},
                                           BlockCase{"same_flow_stopped", true, false, false, false, true},
                                           BlockCase{"same_flow_crashed", true, true, true, false, true},
                                           BlockCase{"other_flow_driving", false, true, false, false, true},
                                           BlockCase{"player_same_flow_driving", true, true, false, true, false},
                                           BlockCase{"player_other_flow_driving", false, true, false, true, true},
                                           BlockCase{"player_crashed", true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both halves put an obstacle 6 ahead of a car that would react to it if it still looked. The
// first car must keep its stop point, the second its state.
TEST_F(Behaviour, StoppedAndCrashedCarsLookNoFurther) {
  Start();
  TrafficVehicle* car = PlaceCar(MainLane(1), Vector3(LaneX(1), 0, 20), 0.f, Flow::Positive);
  car->driveState = DriveState::Stop;
  // A marker far from anything a ray could return here, so a single new look would replace it and
  // be noticed.
  car->stopPosition = Vector3(0, 0, 999);
  Obstacle(Vector3(LaneX(1), 0, 26));
  Frame(6);
  EXPECT_FLOAT_EQ(car->stopPosition.z, 999.f) << "a stopped car keeps its stop";
  TrafficVehicle* wreck = PlaceCar(MainLane(4), Vector3(LaneX(4), 0, 20), 0.f, Flow::Positive);
  wreck->Crash(false);
  Obstacle(Vector3(LaneX(4), 0, 26));
  Frame(6);
  // A look would have turned Drive into Stop. The wreck stays in Drive because crashing does not
  // itself change the state.
  EXPECT_EQ(wreck->driveState, DriveState::Drive);
}

// ---- police ----

struct PoliceCase {
  const char* name;
  Flow flow;
  // The main lane whose x is the stop. In the row without a stop it is still filled in, and the
  // vehicle has to ignore it.
  int stopLane;
  bool stops;
};

class PoliceStop : public TrafficWorld, public ::testing::WithParamInterface<PoliceCase> {};

// The vehicle is taken straight from the pool, not through the spawn check, so the test sets its
// lane, speed and stop itself, all before Spawn. Each row then ends in one of two ways: standing
// at the stop, or past the end of the crossing lane.
TEST_P(PoliceStop, BrakesFromTwentyFiveBeforeItsStopAndStandsAcrossTheLaneOrCrosses) {
  const PoliceCase& c = GetParam();
  kit->phase.flowJunctionLane1 = kit->phase.flowJunctionLane2 = kit->phase.flowJunctionLane3 = c.flow;
  Start();
  Lane& lane = junction->Lanes().front();
  ChaseVehicle* police = (*manager->ChasePool())[0];
  police->SetLane(&lane, 25.f, c.flow);
  police->stopAtJunctionCrossing = c.stops;
  police->stopPosition = MainLane(c.stopLane).spawnPosition;
  police->Spawn(lane.spawnPosition, lane.GetRotationByFlow());
  const float stopX = LaneX(c.stopLane);
  // Multiplying by the direction lets one comparison serve both flows: dir * (a - b) > 0 means
  // that a lies further along the way than b, whether the car drives towards +x or -x.
  const float dir = c.flow == Flow::Positive ? 1.f : -1.f;
  float brakingFrom = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Keeps the x of the first frame in which the car is seen in Stop; 0 means not seen yet,
        // so later frames leave the value alone.
        if (police->driveState == DriveState::Stop && brakingFrom == 0) brakingFrom = police->Object().Position().x;
        return dir * (police->Object().Position().x - lane.despawnPosition.x) > 0 || police->Speed() < 0.06f;
      },
      600));
  if (!c.stops) {
    EXPECT_EQ(police->driveState, DriveState::Drive);
    manager->DespawnChaseCheck(Vector3(0, 0, DESPAWN_Z));
    EXPECT_FALSE(police->IsActive()) << "gone beyond its lane's end";
    return;
  }
  // It saw the line within the frame it crossed it.
  EXPECT_NEAR(dir * (stopX - brakingFrom), 25.f, 25.f * FRAME + 0.1f);
  // The wait above ends as soon as the speed drops under 0.06, so the car gets half a second more
  // to settle before its place is measured.
  Frame(30);
  EXPECT_NEAR(police->Object().Position().x, stopX, 0.3f);
  EXPECT_NEAR(AngleBetween(police->Object().Rotation(), lane.GetRotationByFlow()), 0.f, 0.1f) << "across the road";
  EXPECT_FALSE(police->Crashed());
}

INSTANTIATE_TEST_SUITE_P(Cases, PoliceStop,
                         ::testing::Values(PoliceCase{"from_the_left_into_lane_4", Flow::Positive, 4, true},
                                           PoliceCase{"from_the_right_into_lane_1", Flow::Negative, 1, true},
                                           PoliceCase{"crossing_without_a_stop", Flow::Positive, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, ASirenBlinksAndWailsWhileItsCarIsOutAndFallsSilentWhenItIsTakenBack) {
  Start();
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  auto* police = static_cast<PoliceVehicle*>(Active(manager->ChasePool()).front());
  Siren* siren = police->siren;
  Frame(2);
  ASSERT_TRUE(siren->Audio()->IsPlaying());
  const float before = siren->direction;
  Frame(10);
  EXPECT_NE(siren->direction, before);
  EXPECT_GE(siren->direction, -1.f);
  EXPECT_LE(siren->direction, 1.f);
  // The fallback of 99 lies outside the range of -1 to 1, so a property that was never written
  // cannot pass for the phase.
  EXPECT_FLOAT_EQ(siren->Renderer()->Block().GetFloat(ShaderParamCache::Get().Amount, 99.f), siren->direction);
  const Vector3 where = police->Object().Position();
  police->Despawn();
  // A traffic car is moved to the parking position when it despawns; a police car keeps its place,
  // and its siren therefore has to be silenced separately.
  EXPECT_EQ(police->Object().Position(), where) << "left where it was";
  EXPECT_FALSE(siren->Audio()->IsPlaying()) << "silent as soon as it is taken back";
  const float still = siren->direction;
  Frame(10);
  EXPECT_EQ(siren->direction, still) << "the light stops changing";
  police->SetLane(&junction->Lanes().front(), 25.f, Flow::Positive);
  police->Spawn(junction->Lanes().front().spawnPosition, Quaternion(1, 0, 0, 0));
  // Checked without running a frame: the sound must start again in Spawn itself, not at a later
  // update.
  EXPECT_TRUE(siren->Audio()->IsPlaying());
}

// The phase swings at `speed` units a second between -1 and 1 and turns at each end.
TEST_F(Behaviour, TheSirensPhaseSwingsBetweenItsEnds) {
  Start();
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  Siren* siren = static_cast<PoliceVehicle*>(Active(manager->ChasePool()).front())->siren;
  siren->speed = 3.f;
  // Both start at 0, inside the swing, so they can only reach -1 and 1 if the phase does.
  float low = 0, high = 0;
  int turns = 0;
  bool rising = siren->positive;
  for (int i = 0; i < 120; ++i) {
    Frame();
    low = std::min(low, siren->direction);
    high = std::max(high, siren->direction);
    // At 3 a second the phase moves 0.05 a frame, far less than the 2 between its ends, so it
    // cannot turn twice between two samples and no turn is missed.
    if (siren->positive != rising) ++turns;
    rising = siren->positive;
  }
  EXPECT_FLOAT_EQ(low, -1.f);
  EXPECT_FLOAT_EQ(high, 1.f);
  // The ends are 2 apart, so 6 units of travel meet an end three times. Starting at 0 and rising,
  // the turns come after 1, 3 and 5 units.
  EXPECT_EQ(turns, 3) << "two seconds at 3 a second: 6 units, three turns";
}

// ---- trains ----

TEST_F(Behaviour, ATrainRunsStraightAlongItsTrackThroughWhateverStandsThereAndLeavesBeyondItsEnd) {
  Start();
  manager->SpawnRailwayVehiclesCheck(railway, &kit->level);
  Train* train = Active(manager->TrainPool()).front();
  Lane* track = train->Lane();
  ASSERT_EQ(track->VehicleCount(), 1);
  const Vector3 start = train->Object().Position();
  // The obstacle is 10 ahead and the train covers 25 in the second run below, so it must pass
  // right through. A train that looked ahead like a car would stop short of it.
  Obstacle(start + Vector3(10.f, 0, 0));
  Frame(60);
  const Vector3 moved = train->Object().Position() - start;
  EXPECT_NEAR(moved.x, 25.f, 0.5f) << "its speed along +x, never slowed";
  EXPECT_NEAR(moved.z, 0.f, 1e-3f);
  EXPECT_NEAR(moved.y, 0.f, 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return train->Object().Position().x > track->despawnPosition.x; }, 600));
  manager->DespawnTrainsCheck(Vector3(0, 0, DESPAWN_Z));
  EXPECT_FALSE(train->IsActive());
  // The despawn has to give the track back as well as lower the manager's counter.
  EXPECT_EQ(track->VehicleCount(), 0);
  EXPECT_EQ(manager->ActiveTrainCount(), 0);
  EXPECT_TRUE(railway->TrainInAnyLane()) << "the crossing holds its flag until it is placed again";
}

// ---- rocket and force field ----

TEST_F(Behaviour, ARocketWrecksATrafficCarSilentlyOnceAndASecondRocketDoesNothing) {
  Start();
  TrafficVehicle* car = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 40), 10.f, Flow::Positive);
  Frame();
  car->OnRocketHit(car->Object().Position());
  EXPECT_TRUE(car->Crashed());
  EXPECT_TRUE(car->Ghost()->Ghosted());
  EXPECT_EQ(car->GetAudioSource()->OneShotCount(), 0) << "no crash sound";
  EXPECT_FLOAT_EQ(car->GetVisualDamage()->GetBodyDamage(0), 100.f);
  // This reference is kept across the despawn and the respawn below, so the last check reads the
  // same renderer entry and shows that its base material has been put back.
  const AlterableRenderer& r = car->Swap()->burnableRenderers.front();
  EXPECT_EQ(r.renderer->SharedMaterial(), r.alteredMaterial);
  const Vector3 v = car->Rigidbody()->Velocity();
  EXPECT_NEAR(v.y, 25.f, 0.5f);
  // The sideways push may go either way, so only its size is compared.
  EXPECT_NEAR(std::fabs(v.x), 3.f, 0.5f);
  car->OnRocketHit(car->Object().Position());
  // No frame runs between the two rockets, so gravity cannot change the velocity and exact
  // equality shows that the second hit added nothing.
  EXPECT_EQ(car->Rigidbody()->Velocity(), v) << "a wreck takes no second rocket";
  // Out of the pool again it is whole.
  car->Despawn();
  car->SetLane(&MainLane(2), 10.f, Flow::Positive);
  car->Spawn(Vector3(LaneX(2), 0, 60), Quaternion(1, 0, 0, 0));
  EXPECT_FALSE(car->Crashed());
  EXPECT_FALSE(car->Ghost()->Ghosted());
  EXPECT_FLOAT_EQ(car->GetVisualDamage()->GetBodyDamage(0), 0.f);
  EXPECT_EQ(r.renderer->SharedMaterial(), r.baseMaterial);
}

// Unlike a second rocket, a second contact still acts on the wreck. The output flag tells the two
// apart: true for the contact that wrecks the car, false for those after it.
TEST_F(Behaviour, TheForceFieldWrecksACarWithACrashSoundAndPushesItAgainOnLaterContacts) {
  Start();
  TrafficVehicle* car = PlaceCar(MainLane(2), Vector3(LaneX(2), 0, 40), 10.f, Flow::Positive);
  Frame();
  // Starts as the opposite of the expected answer, so the call has to write it. The second call
  // gets the true left by the first and must write false.
  bool initialHit = false;
  car->OnForceFieldHit(car->Object().Position(), initialHit);
  EXPECT_TRUE(initialHit);
  EXPECT_TRUE(car->Crashed());
  EXPECT_TRUE(car->Ghost()->Ghosted());
  EXPECT_EQ(car->GetAudioSource()->OneShotCount(), 1) << "with a crash sound";
  const float up = car->Rigidbody()->Velocity().y;
  EXPECT_NEAR(up, 2.5f, 0.1f);
  car->OnForceFieldHit(car->Object().Position(), initialHit);
  EXPECT_FALSE(initialHit);
  // Each contact adds 2.5 upwards to what is already there, so two of them with no frame between
  // give about 5.
  EXPECT_NEAR(car->Rigidbody()->Velocity().y, up + 2.5f, 0.1f) << "pushed up again";
}

TEST_F(Behaviour, ChaseVehiclesTakeTheRocketAndTheForceFieldLikeTraffic) {
  Start();
  manager->SpawnChaseVehiclesCheck(junction, &kit->level);
  ChaseVehicle* police = Active(manager->ChasePool()).front();
  police->OnRocketHit(police->Object().Position());
  EXPECT_TRUE(police->Crashed());
  EXPECT_TRUE(police->Ghost()->Ghosted());
  bool initialHit = true;
  police->OnForceFieldHit(police->Object().Position(), initialHit);
  EXPECT_FALSE(initialHit) << "already a wreck";
}

// ---- colours ----

TEST_F(Behaviour, ANewPresetIsDrawnAndTheOneAlreadyWornCostsNothing) {
  Start();
  TrafficVehicle* car = (*manager->TrafficPool())[0];
  EXPECT_EQ(car->ActiveColorPreset(), &kit->redPreset) << "wears its record's first preset from the start";
  const int id = ShaderParamCache::Get().PaintJobColor1;
  // Emptying the block first makes any later drawing visible: if the next call wrote colours, the
  // renderer would have a block again.
  car->Renderer()->ClearPropertyBlock();
  car->UpdateVisualSkinColors(&kit->traffic);
  EXPECT_FALSE(car->Renderer()->HasPropertyBlock()) << "the same preset again draws nothing";
  // With a single preset left in the record there is no choice to make, so the result is certain.
  kit->traffic.vehicleColors = {&kit->bluePreset};
  car->UpdateVisualSkinColors(&kit->traffic);
  EXPECT_EQ(car->ActiveColorPreset(), &kit->bluePreset);
  EXPECT_EQ(car->GetVisualSkin()->PaintJobColor1(), &kit->blue);
  // The expected value goes through the 32-bit form too, so both sides carry the same rounding.
  EXPECT_EQ(car->Renderer()->Block().GetColor(id), kit->blue.Color32().ToColor());
}

// Needs no world: it works on a bare skin. Three different colours tell apart what the preset
// wrote, what the skin held before, and what must not be touched.
TEST(ColorPresets, APresetSetsTheColoursItHoldsAndLeavesTheRestOfTheSkinAsItWas) {
  ReferenceColor mine = Colour(1), theirs = Colour(2), glass = Colour(3);
  Data::VisualSkin skin;
  skin.SetGlassColor(&glass);
  skin.SetWheelColor2(&mine);
  VehicleColorPreset preset;
  preset.paintjobColor1 = &theirs;
  preset.decal2Color3 = &theirs;
  preset.lightColor2 = &theirs;
  SetColorsByPreset(skin, &preset);
  EXPECT_EQ(skin.PaintJobColor1(), &theirs);
  // The saved id has to change together with the colour pointer, or the skin would be stored with
  // its old paint.
  EXPECT_EQ(skin.SavedPaintJobColor1Id(), theirs.Id());
  EXPECT_EQ(skin.Decal2Color3(), &theirs);
  EXPECT_EQ(skin.LightColor2(), &theirs);
  EXPECT_EQ(skin.GlassColor(), &glass) << "an empty entry keeps the skin's colour";
  EXPECT_EQ(skin.WheelColor2(), &mine);
  SetColorsByPreset(skin, nullptr);
  EXPECT_EQ(skin.PaintJobColor1(), &theirs) << "no preset, no change";
}

}  // namespace
}  // namespace Korvane::TrafficTest
