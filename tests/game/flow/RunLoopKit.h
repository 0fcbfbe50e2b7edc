// A game scene with probe collaborators that record when the run loop calls them, on top of the
// persistent scene, with a small level of two phases.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/PersistentScene.h"
#include "engine/core/Random.h"
#include "engine/platform/DataPath.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/AbilityManager.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/RuntimeLightmapManager.h"
#include "game/level/Level.h"
#include "game/road/Junction.h"
#include "game/road/ModuleManager.h"
#include "game/road/Railway.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/LevelSelection.h"
#include "content/ui/InterfaceScene.h"
#include "game/ui/CollectHud.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TextInterpolate.h"
#include "engine/ui/Text.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"

namespace Korvane::RunLoopKit {

// One recorded call: the probe's short label and the value of Time::FrameCount() when it ran, so
// tests can check which frame a step ran on as well as how often.
struct Call {
  int64_t frame;
  std::string name;
};
// The log is a function-local static in an inline function, so the probes and the tests share one
// vector. It outlives a single test, which is why SetUp clears it. Tests also clear it midway, so
// that counts start from a known frame.
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
// Off while a test measures the loop itself.
inline bool& Recording() {
  static bool on = true;
  return on;
}
// Stamps the call with the current frame number. While Recording() is false the call is dropped,
// so the log doesn't grow during a measurement.
inline void Record(const char* name) {
  if (Recording()) Calls().push_back({Time::FrameCount(), name});
}

// Each override only logs its name and doesn't call the base class, so no vehicle is spawned or
// removed through these checks. What a test sees is the run loop's schedule alone, free of the
// effects of real traffic.
class ProbeVehicles : public Management::VehicleManager {
 public:
  void DespawnTrafficCheck(const Vector3&, const Vector3&) override { Record("DespawnTraffic"); }
  void DespawnChaseCheck(const Vector3&) override { Record("DespawnChase"); }
  void DespawnTrainsCheck(const Vector3&) override { Record("DespawnTrains"); }
  void SpawnJunctionVehiclesCheck(Junction*, Level*) override { Record("SpawnJunction"); }
  void SpawnChaseVehiclesCheck(Junction*, Level*) override { Record("SpawnChase"); }
  void SpawnRailwayVehiclesCheck(Railway*, Level*) override { Record("SpawnRailway"); }
  void SpawnTrafficMainsCheck(Level*) override { Record("SpawnMains"); }
  void DespawnAllVehicles() override { Record("DespawnAllVehicles"); }
};

// Logs the road and lane object steps and answers the loop's queries from plain fields. A test
// places the road or a crossing by setting a field, without any road being generated.
class ProbeModules : public ModuleManager {
 public:
  // The level start is placed from this point. With z = 60, the player starts at 60 plus the
  // helicopter's z offset, minus 15 and plus 1.5.
  Vector3 roadCentre{0, 0, 60};
  // Null means that no crossing is near. The search arguments are ignored, so a junction set here
  // is found wherever the player is.
  Junction* junction = nullptr;
  Railway* railway = nullptr;
  bool UpdateRoadModuleGeneration(const Vector3&, float, Phase*) override {
    Record("Generate");
    return false;
  }
  void NextRoadLaneObjectSpawnCheck(std::array<Lane, 5>&, Level*) override { Record("LaneObjects"); }
  void DespawnLaneObjectsCheck(const Vector3&) override { Record("DespawnLaneObjects"); }
  void DespawnAllLaneObjects() override { Record("DespawnAllLaneObjects"); }
  Vector3 GetActiveRoadCenterPosition() const override { return roadCentre; }
  Junction* FindClosestJunction(const Vector3&, float, float) override { return junction; }
  Railway* FindClosestRailway(const Vector3&, float, float) override { return railway; }
};

// A level whose phases can build every kind of module and which may spawn every kind of vehicle.
struct TestLevel {
  // The level and its phases hold pointers to the sibling members below, so the struct must stay
  // where it was built: a copy would still point into the original. It must also stay alive while
  // the game uses the level.
  MainSpawnInfo main;
  JunctionSpawnInfo junction;
  RailwaySpawnInfo railway;
  TrafficSpawnInfo car;
  ChaseSpawnInfo police;
  TrainSpawnInfo train;
  Phase first, second;
  Level level;
  TestLevel() {
    for (Phase* p : {&first, &second}) {
      p->mainModules = {&main};
      p->junctionModules = {&junction};
      p->railwayModules = {&railway};
      // At 1000 s a phase doesn't end by itself within the few seconds a test runs. Tests about
      // phase changes set a shorter time.
      p->phaseDuration = 1000;
    }
    first.name = "first";
    second.name = "second";
    // Lane 1 flows in opposite directions in the two phases, so its flow shows which phase has
    // been applied to the lanes.
    first.flowMainLane1 = Flow::Positive;
    second.flowMainLane1 = Flow::Negative;
    level.name = "test";
    level.id = 5;
    level.traffic = {&car};
    level.chaseInfo = {&police};
    level.trains = {&train};
    // A chance of 1 is meant to keep the spawn checks from depending on a random draw.
    level.trafficMainSpawnChance = level.trafficJunctionSpawnChance = 1;
    level.chaseSpawnChance = level.trainSpawnChance = 1;
    level.phases = {&first, &second};
  }
};

class RunLoop : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.f / 60.f;

  // Statics such as the clock, the random generator, the call log and the game manager outlive a
  // test, so they are set back before the world is built. The data path is changed before the
  // persistent scene loads, which keeps this test's saved data in its own directory, emptied first
  // in case an earlier run left files there.
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("korvane-runloop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir_);
    Platform::SetPersistentDataPathForTests(dataDir_.string());
    Time::Clock::Reset();
    Random::Seed(1);
    Calls().clear();
    Recording() = true;
    Management::GameManager::Reset();
    world = std::make_unique<World>();
    world->RegisterScene(0, "Persistent", Content::BuildPersistentScene);
    // The builder captures the fixture because it fills in the raw pointers below. They stay null
    // until scene 3 has been built.
    world->RegisterScene(3, "Game", [this](World& w, Scene&) { BuildGame(w); });
    world->LoadSceneNow(0);
  }

  // The world goes first, while the game manager and the data path it ran with are still in place.
  // The directory is deleted last.
  void TearDown() override {
    world.reset();
    Management::GameManager::Reset();
    Platform::SetPersistentDataPathForTests("");
    std::filesystem::remove_all(dataDir_);
  }

  // Builds the parts before the manager is wired to them. The far clip of 100 is also the distance
  // over which a world bend blends, so 25 m of driving gives a quarter of the turn.
  void BuildGame(World& w) {
    helicopter = w.CreateObject("Helicopter")->AddComponent<Helicopter>();
    helicopter->cameraFarClip = 100;
    SceneObject* obj = w.CreateObject("Level");
    obj->AddComponent<PlayerControls>();
    modules = obj->AddComponent<ProbeModules>();
    vehicles = obj->AddComponent<ProbeVehicles>();
    obj->AddComponent<AbilityManager>();
    obj->AddComponent<ParticlesManager>();
    obj->AddComponent<RuntimeLightmapManager>();
    manager = obj->AddComponent<Management::LevelManager>();
    manager->helicopter = helicopter;
    ui = Content::BuildInterface(w, *manager, nullptr);
    manager->mainTrafficSpawnOffset = 150;
    // This offset puts a lane's despawn point 15 m behind the helicopter rig.
    manager->mainTrafficSpawnOffsetEnd = -15;
    // Runs last so that it can already use modules, vehicles, manager and ui.
    if (buildExtras) buildExtras(w);
  }

  // Selects the level and loads the game scene; the level starts at the next frame.
  void StartGame(Level& level) {
    Management::SelectFirstLevel({&level});
    world->LoadSceneAsync(3);
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // Tests the condition before each frame, so it runs no frame if the condition already holds, and
  // once more after the last one. The default limit of 2000 frames is about 33 s of unscaled time,
  // after which it returns false instead of hanging.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The manager is checked for null because the scene may not have been built yet.
  bool RunUntilDriving() {
    return RunUntil([this] { return manager && !manager->InitializingLevel(); });
  }
  PlayerVehicle* Player() const { return manager->Player(); }
  Management::GlobalGameInfo* Info() const { return Management::GameManager::GlobalInfo(); }
  // Calls recorded on one frame, in order.
  static std::vector<std::string> CallsOn(int64_t frame) {
    std::vector<std::string> out;
    for (const Call& c : Calls())
      if (c.frame == frame) out.push_back(c.name);
    return out;
  }
  // Counts over the whole log since it was last cleared, not over one frame.
  static int CountOf(const std::string& name) {
    int n = 0;
    for (const Call& c : Calls()) n += c.name == name ? 1 : 0;
    return n;
  }

  std::unique_ptr<World> world;
  // Must be set before StartGame, since BuildGame calls it while the scene loads.
  std::function<void(World&)> buildExtras;
  Helicopter* helicopter = nullptr;
  LevelMainUI* ui = nullptr;
  ProbeModules* modules = nullptr;
  ProbeVehicles* vehicles = nullptr;
  Management::LevelManager* manager = nullptr;

 private:
  std::filesystem::path dataDir_;
};

}  // namespace Korvane::RunLoopKit
