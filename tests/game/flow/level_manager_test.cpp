// The level run loop: start, the per-frame schedule and its frame multiples, phase timing and
// changes, the world bend, crash, results, retry and the way back to the garage.
#include <algorithm>
#include <set>

#include "tests/game/flow/RunLoopKit.h"

namespace Korvane::RunLoopKit {
namespace {

using Management::LevelManager;

// Gives the position of the first match, or -1 if the name is absent, so ">= 0" means the call was
// made and two positions can be compared for order.
int IndexOf(const std::vector<std::string>& v, const std::string& name) {
  auto it = std::find(v.begin(), v.end(), name);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TEST_F(RunLoop, StartBuildsLanesSpawnsThePlayerAndHandsOverAfterTheDelay) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(world->ActiveScene()->BuildIndex(), 3);
  EXPECT_EQ(manager->Level(), &t.level);
  EXPECT_EQ(manager->CurrentPhase(), &t.first);
  EXPECT_TRUE(manager->InitializingLevel());
  EXPECT_TRUE(t.level.CanSpawnMainVehicles());
  auto& lanes = LevelManager::Lanes();
  for (int n = 1; n <= 5; ++n) {
    const Lane& lane = lanes[static_cast<size_t>(n - 1)];
    EXPECT_EQ(lane.Number(), n);
    EXPECT_FALSE(lane.Crossing());
    // A phase may ask for a random flow, but by now each lane must have a definite direction.
    EXPECT_NE(lane.Flow(), Flow::Random);
    // Lanes are 4.5 apart and centred on the road: x is -9, -4.5, 0, 4.5 and 9. Lane 3 is
    // therefore at x = 0, where the player starts.
    EXPECT_FLOAT_EQ(lane.spawnPosition.x, -9.f + 4.5f * static_cast<float>(n - 1));
  }
  EXPECT_EQ(lanes[0].Flow(), Flow::Positive);
  // The rig snaps over the road centre; the player starts just ahead of lane 3's despawn point.
  const float rigZ = 60 + helicopter->offset.z;
  EXPECT_FLOAT_EQ(lanes[2].despawnPosition.z, rigZ - 15);
  PlayerVehicle* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsActive());
  EXPECT_EQ(manager->StartPosition(), Vector3(0, 0, rigZ - 15 + 1.5f));
  EXPECT_EQ(player->Lane(), &lanes[2]);
  EXPECT_EQ(player->TargetSpeed(), t.level.PlayerStartSpeed());
  EXPECT_EQ(helicopter->Target(), player);
  // Lane objects are asked for once during the start, before the regular schedule takes over.
  EXPECT_EQ(CountOf("LaneObjects"), 1);

  // 2.5 s of scaled time before the loop runs in full.
  const int64_t startFrame = Time::FrameCount();
  ASSERT_TRUE(RunUntilDriving());
  const double waited = static_cast<double>(Time::FrameCount() - startFrame) * FRAME;
  // Whole frames can't hit the delay exactly, and StartGame has already run one, so two frames of
  // slack are allowed.
  EXPECT_NEAR(waited, LevelManager::BEGIN_LEVEL_DELAY, 2 * FRAME);
  EXPECT_EQ(CountOf("DespawnTraffic"), 0) << "nothing is despawned while the level starts";
}

TEST_F(RunLoop, FrameMultiplesOfFourTenAndTwenty) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Calls().clear();
  // The frame count read between frames is the number of the next frame to run, so the 60 frames
  // below are from to from + 59.
  const int64_t from = Time::FrameCount();
  Frame(60);
  int both = 0;
  for (int64_t f = from; f < from + 60; ++f) {
    const auto calls = CallsOn(f);
    const bool despawn = IndexOf(calls, "DespawnTraffic") >= 0;
    const bool spawn = IndexOf(calls, "SpawnMains") >= 0;
    EXPECT_EQ(despawn, f % 4 == 0) << "frame " << f;
    EXPECT_EQ(IndexOf(calls, "DespawnLaneObjects") >= 0, f % 4 == 0) << "frame " << f;
    EXPECT_EQ(spawn, f % 10 == 0) << "frame " << f;
    EXPECT_EQ(IndexOf(calls, "SpawnRailway") >= 0, false) << "no railway near";
    EXPECT_EQ(IndexOf(calls, "Generate") >= 0, true) << "road generation is asked every frame";
    // Multiples of both 4 and 10 are the multiples of 20. Only on those frames do despawns and
    // spawns meet, so only there can their order be checked. Any 60 frames in a row hold three of
    // them.
    if (f % 20 == 0) {
      ++both;
      EXPECT_LT(IndexOf(calls, "DespawnTrains"), IndexOf(calls, "SpawnMains")) << "despawns first, frame " << f;
    }
  }
  EXPECT_EQ(both, 3);
}

// The first three flags set up the scene and the last three say which spawn checks should follow.
// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct JunctionCase {
  const char* name;
  bool chaseJunction, trafficJunction, railway;
  bool expectJunction, expectChase, expectRailway;
};

class RunLoopCrossings : public RunLoop, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(RunLoopCrossings, OnlySuitableCrossingsAreOffered) {
  const JunctionCase& c = GetParam();
  // The case is captured by copy, because the function is stored in the fixture and called later,
  // when the scene loads.
  buildExtras = [this, c](World& w) {
    auto* j = w.CreateObject("Junction")->AddComponent<Junction>();
    j->IsChaseJunction = c.chaseJunction;
    j->IsTrafficJunction = c.trafficJunction;
    modules->junction = j;
    if (c.railway) modules->railway = w.CreateObject("Railway")->AddComponent<Railway>();
  };
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Calls().clear();
  Frame(20);
  // Twenty frames hold two multiples of 10, so a check that is allowed runs twice.
  EXPECT_EQ(CountOf("SpawnJunction"), c.expectJunction ? 2 : 0);
  EXPECT_EQ(CountOf("SpawnChase"), c.expectChase ? 2 : 0);
  EXPECT_EQ(CountOf("SpawnRailway"), c.expectRailway ? 2 : 0);
  // Main road traffic is spawned whatever crossing is near.
  EXPECT_EQ(CountOf("SpawnMains"), 2);
}

// The two flags exclude each other's use: a chase junction gets no ordinary junction traffic, and
// a traffic junction gets no chase. With neither flag set both checks are offered, and with both
// set neither is, while the railway is unaffected.
INSTANTIATE_TEST_SUITE_P(Cases, RunLoopCrossings,
                         ::testing::Values(JunctionCase{"fresh_junction", false, false, true, true, true, true},
                                           JunctionCase{"chase_junction", true, false, false, false, true, false},
                                           JunctionCase{"traffic_junction", false, true, false, true, false, false},
                                           JunctionCase{"used_both_ways", true, true, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunLoop, NoSpawnCheckRunsOnTheFrameAPhaseEnds) {
  TestLevel t;
  // Phases of no length end on every frame: the spawn checks never get their turn.
  t.first.phaseDuration = t.second.phaseDuration = 0;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Calls().clear();
  const int changes = manager->PhaseChangeCount();
  Frame(40);
  // With a duration of 0 the phase changes once per frame, not several times within one, so 40
  // frames give exactly 40 changes.
  EXPECT_EQ(manager->PhaseChangeCount(), changes + 40);
  EXPECT_EQ(CountOf("SpawnMains") + CountOf("SpawnJunction") + CountOf("SpawnRailway"), 0);
  // Despawning comes ahead of the phase end and isn't skipped: 40 frames hold ten multiples of 4.
  EXPECT_EQ(CountOf("DespawnTraffic"), 10);
}

TEST_F(RunLoop, APhaseLastsItsDurationPlusOneFrame) {
  TestLevel t;
  t.first.phaseDuration = 0.5f;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  const int64_t from = Time::FrameCount();
  ASSERT_TRUE(RunUntil([&] { return manager->CurrentPhase() == &t.second; }));
  // The timer runs from the first driving frame; 30 frames of 1/60 s bring it to 0, one more ends it.
  EXPECT_EQ(Time::FrameCount() - from, 31);
  EXPECT_EQ(LevelManager::Lanes()[0].Flow(), Flow::Negative);
  // Each phase change raises the target speed by one increment, up to the level's maximum.
  EXPECT_EQ(Player()->TargetSpeed(), t.level.PlayerStartSpeed() + t.level.PlayerSpeedIncrement());
  // The new phase's timer is still full on the frame of the change; it starts to run down on the
  // next one.
  EXPECT_FLOAT_EQ(manager->CurrentPhaseTimer(), 1000.f);
}

TEST_F(RunLoop, AOnePhaseLevelKeepsReplayingItsPhase) {
  TestLevel t;
  // With a single phase the next index wraps to 0, so the same phase has to be set up anew each
  // time it ends.
  t.level.phases = {&t.first};
  t.first.phaseDuration = 0.25f;
  t.first.bendMode = BendMode::Sequential;
  t.first.worldBendSequence = {WorldBend(0, 500), WorldBend(3, 500), WorldBend(6, 500)};
  // The random flow must be resolved again at each replay and not be left on the lane as Random.
  t.first.flowMainLane3 = Flow::Random;
  t.level.playerMaxSpeed = 45;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  std::vector<float> speeds;
  for (int replay = 0; replay < 3; ++replay) {
    // Moves the sequence to its last turn, so that the 0 seen below must come from the replay.
    t.first.currentSequenceTurnIndex = 2;
    const int changes = manager->PhaseChangeCount();
    ASSERT_TRUE(RunUntil([&] { return manager->PhaseChangeCount() == changes + 1; }));
    EXPECT_EQ(manager->CurrentPhaseIndex(), 0);
    EXPECT_EQ(manager->CurrentPhase(), &t.first);
    EXPECT_EQ(t.first.currentSequenceTurnIndex, 0) << "bend sequence back to its first turn";
    EXPECT_FLOAT_EQ(manager->CurrentPhaseTimer(), 0.25f);
    EXPECT_NE(LevelManager::Lanes()[2].Flow(), Flow::Random);
    speeds.push_back(Player()->TargetSpeed());
  }
  // The first change brings the speed to 40, the second to 45, and the third is held there by
  // playerMaxSpeed.
  EXPECT_EQ(speeds, (std::vector<float>{40, 45, 45}));
}

TEST_F(RunLoop, ACrashStopsRoadAndPhasesButVehiclesBehindStillGo) {
  TestLevel t;
  // Short enough that 40 frames, about 0.67 s, would see several phase changes if the timer kept
  // running after the crash.
  t.first.phaseDuration = 0.2f;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Player()->Crash(false);
  EXPECT_FALSE(manager->Object().GetComponent<PlayerControls>()->Enabled());
  EXPECT_FALSE(ui->GraphicRaycast());
  Calls().clear();
  const int changes = manager->PhaseChangeCount();
  const float timer = manager->CurrentPhaseTimer();
  Frame(40);
  EXPECT_EQ(manager->PhaseChangeCount(), changes);
  EXPECT_EQ(manager->CurrentPhaseTimer(), timer);
  EXPECT_EQ(CountOf("Generate"), 0);
  EXPECT_EQ(CountOf("DespawnLaneObjects"), 0);
  EXPECT_EQ(CountOf("SpawnMains"), 0);
  // Traffic and chase vehicles are still cleared on multiples of 4, ten times in 40 frames,
  // although the road and lane object steps have stopped.
  EXPECT_EQ(CountOf("DespawnTraffic"), 10);
  EXPECT_EQ(CountOf("DespawnChase"), 10);
}

TEST_F(RunLoop, ResultsShowKilometresAndKeepTheRecords) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Data::LevelData* record = Info()->GameData()->GetCurrentLevelData();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Id(), 5);
  PlayerVehicle* player = Player();
  // The player is halted so that the position set below is the whole distance travelled.
  player->SetTargetSpeed(0);
  player->SetLane(player->Lane(), 0, Flow::Positive);
  player->Object().SetPosition(manager->StartPosition() + Vector3(0, 0, 1234));
  Frame();
  EXPECT_FLOAT_EQ(manager->AttemptDistanceTraveled(), 1234.f);
  manager->attemptScore = 900;
  player->Crash(false);
  const int64_t crashFrame = Time::FrameCount();
  ASSERT_TRUE(RunUntil([&] { return ui->levelEndPopup->Shown(); }));
  // The tiny allowance covers rounding when frames are turned into seconds.
  EXPECT_GE(static_cast<double>(Time::FrameCount() - crashFrame) * FRAME, LevelManager::RESULTS_DELAY - 1e-6);
  // Distance is measured in metres but shown and recorded in kilometres: 1234 m becomes 1.234,
  // which the record text rounds to "1.2 km".
  EXPECT_FLOAT_EQ(ui->levelEndPopup->distanceText->TargetFloat(), 1.234f);
  EXPECT_EQ(ui->levelEndPopup->recordDistanceText->GetText(), "1.2 km");
  EXPECT_EQ(ui->levelEndPopup->scoreText->TargetInt(), 900);
  EXPECT_EQ(ui->levelEndPopup->recordScoreText->GetText(), "900");
  EXPECT_FLOAT_EQ(record->FarthestDistance(), 1.234f);
  EXPECT_EQ(record->HighestScore(), 900);
  EXPECT_FALSE(ui->collectHud->Shown());
  EXPECT_FALSE(ui->scoreHud->Shown());
  EXPECT_FALSE(ui->settingsUI->Shown());
}

TEST_F(RunLoop, RetryCarriesTheAttemptsMoneyOnceAndStartsAfresh) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  manager->attemptCash = 30;
  manager->attemptGold = 2;
  manager->attemptScore = 400;
  // Gives the counter an old value, so that the 0 checked after the retry shows that it was reset.
  ui->collectHud->CollectedCashText().UpdateText(30);
  Player()->Crash(false);
  ASSERT_TRUE(RunUntil([&] { return ui->levelEndPopup->Shown(); }));
  Calls().clear();
  manager->RetryLevel();
  manager->RetryLevel();  // a second press while the first retry runs changes nothing
  EXPECT_TRUE(manager->InitializingLevel());
  ASSERT_TRUE(RunUntilDriving());
  // The money is added to the running total once. Had the second press counted too, the total
  // would be 60 cash and 4 gold.
  EXPECT_EQ(Info()->lastLevelCollectedCash, 30);
  EXPECT_EQ(Info()->lastLevelCollectedGold, 2);
  EXPECT_EQ(manager->attemptCash, 0);
  EXPECT_EQ(manager->attemptGold, 0);
  EXPECT_EQ(manager->attemptScore, 0);
  EXPECT_EQ(CountOf("DespawnAllVehicles"), 1);
  EXPECT_EQ(CountOf("DespawnAllLaneObjects"), 1);
  EXPECT_FALSE(ui->levelEndPopup->Shown());
  EXPECT_TRUE(ui->collectHud->Shown());
  EXPECT_EQ(ui->collectHud->CollectedCashText().PreviousInt(), 0);
  EXPECT_FALSE(Player()->Crashed());
  EXPECT_TRUE(Player()->IsActive());
  EXPECT_EQ(Player()->TargetSpeed(), t.level.PlayerStartSpeed());

  manager->attemptCash = 5;
  manager->attemptGold = 1;
  manager->BackToGarage();
  manager->BackToGarage();
  // 30 from the first attempt plus 5 from the second. Going back twice adds the 5 only once, and
  // the first 30 isn't added again because the retry set the attempt's cash to 0.
  EXPECT_EQ(Info()->lastLevelCollectedCash, 35);
  EXPECT_EQ(Info()->lastLevelCollectedGold, 3);
}

TEST_F(RunLoop, DistanceAfterARetryIsMeasuredFromTheFirstStart) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  const Vector3 firstStart = manager->StartPosition();
  Player()->Crash(false);
  ASSERT_TRUE(RunUntil([&] { return ui->levelEndPopup->Shown(); }));
  modules->roadCentre = Vector3(0, 0, 460);  // the retry's road begins 400 m farther on
  manager->RetryLevel();
  ASSERT_TRUE(RunUntilDriving());
  // The player is placed on the new road, but the start position keeps its first value. The
  // distance after a retry therefore includes the 400 m between the two starts.
  EXPECT_EQ(manager->StartPosition(), firstStart);
  Frame();
  const float z = Player()->Object().Position().z;
  // One metre of slack below the 400 m shift; the player has also driven on since the retry.
  EXPECT_GT(z, firstStart.z + 399);
  EXPECT_FLOAT_EQ(manager->AttemptDistanceTraveled(), z - firstStart.z);
}

TEST_F(RunLoop, WorldBendBlendsOverOneFarClipDistanceOfDriving) {
  TestLevel t;
  t.first.bendMode = BendMode::Sequential;
  // The first turn equals the bend already applied, so only its 0.1 s hold has to pass before the
  // blend to 10 begins. The long hold of the second turn keeps the sequence from moving on during
  // the test.
  t.first.worldBendSequence = {WorldBend(0, 0.1f), WorldBend(10, 1000)};
  StartGame(t.level);
  EXPECT_EQ(LevelManager::TurnAmount(), 0.f);
  PlayerVehicle* player = Player();
  player->SetLane(player->Lane(), 0, Flow::Positive);
  player->SetTargetSpeed(0);
  const Vector3 start = player->Object().Position();
  Frame(12);  // the first turn's hold of 0.1 s passes
  EXPECT_EQ(LevelManager::TurnAmount(), 0.f) << "no blend without driving";
  player->Object().SetPosition(start + Vector3(0, 0, 25));
  Frame();
  // The blend follows distance, not time: 25 m of the 100 m far clip is a quarter, and a quarter
  // of 10 is 2.5. At 100 m the turn is complete, and driving farther doesn't overshoot it.
  EXPECT_NEAR(LevelManager::TurnAmount(), 2.5f, 1e-4f);
  player->Object().SetPosition(start + Vector3(0, 0, 100));
  Frame();
  EXPECT_EQ(LevelManager::TurnAmount(), 10.f);
  player->Object().SetPosition(start + Vector3(0, 0, 400));
  Frame(5);
  EXPECT_EQ(LevelManager::TurnAmount(), 10.f) << "held at the new turn";
}

TEST_F(RunLoop, AnUnchangedBendOfNoDurationWaitsAFramePerTurn) {
  TestLevel t;
  t.first.worldBend = WorldBend(0, 0);  // a hold of 0 s that bends to what is already applied
  // The turn amount is static and may hold a value from an earlier test. It must be 0 here for the
  // phase's bend to count as unchanged.
  LevelManager::SetTurnAmount(0);
  StartGame(t.level);  // would never return if the bend routine could loop without yielding
  const int64_t before = Time::FrameCount();
  Frame(30);
  EXPECT_EQ(Time::FrameCount(), before + 30);
  EXPECT_EQ(LevelManager::TurnAmount(), 0.f);
}

TEST_F(RunLoop, PauseStopsTheLoopAndPlayResumesIt) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  Management::GameManager::Pause();
  EXPECT_FALSE(manager->Enabled());
  EXPECT_EQ(Time::TimeScale(), 0.f);
  Calls().clear();
  const float timer = manager->CurrentPhaseTimer();
  Frame(20);
  // Twenty frames would normally bring five despawn checks, so an empty log shows that the loop is
  // really stopped.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(manager->CurrentPhaseTimer(), timer);
  Management::GameManager::Play();
  EXPECT_TRUE(manager->Enabled());
  Frame(20);
  EXPECT_EQ(CountOf("DespawnTraffic"), 5);
  // The timer goes on from where the pause left it and isn't started over.
  EXPECT_LT(manager->CurrentPhaseTimer(), timer);
}

TEST_F(RunLoop, RetryStartsFromARandomPhase) {
  TestLevel t;
  Phase third;
  third.name = "third";
  // Long enough that the phase read after the start delay is still the one the attempt began with.
  third.phaseDuration = 1000;
  t.level.phases = {&t.first, &t.second, &third};
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  std::set<int> started;
  for (int attempt = 0; attempt < 12; ++attempt) {
    Player()->Crash(false);
    ASSERT_TRUE(RunUntil([&] { return ui->levelEndPopup->Shown(); }));
    manager->RetryLevel();
    ASSERT_TRUE(RunUntilDriving());
    started.insert(manager->CurrentPhaseIndex());
    EXPECT_EQ(Player()->TargetSpeed(), t.level.PlayerStartSpeed()) << "every attempt starts at the start speed";
  }
  // The set keeps distinct phases only. Twelve even, independent draws from three phases would all
  // agree about once in 177,000 runs, and the fixed seed set in SetUp makes the draws repeatable.
  EXPECT_GE(started.size(), 2u);
}

}  // namespace
}  // namespace Korvane::RunLoopKit
