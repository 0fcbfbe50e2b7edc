// The game scene end to end: the selected car drives the level's road, the rig follows, phases
// speed it up, a crash ends the attempt and a retry starts the next; and a run replays exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/vehicles/PlayableVehicles.h"
#include "content/vehicles/PlayerCar.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/road/Lane.h"
#include "game/road/MainLanes.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/LevelSelection.h"
#include "game/services/SceneLoadManager.h"
#include "game/skins/ShaderParamCache.h"
#include "game/skins/SkinDataBase.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/PlayerControls.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

constexpr float FRAME = 1.f / 60.f;

// Runs the real game scenes on a fixed time step with a data folder of its own. Start and Stop can
// be called again inside a test, which gives it a second run from the same beginning.
class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Content::LoadGameContent(error)) << error;
    // The folder carries the test's name, so tests that run at the same time do not write to each
    // other's saves.
    dataDir = std::filesystem::temp_directory_path() /
              ("korvane-drive-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Start(1);
  }
  void TearDown() override {
    Stop();
    Platform::SetPersistentDataPathForTests("");
    std::filesystem::remove_all(dataDir);
  }

  // Builds a whole game from nothing. The saved data is wiped and the shared state reset before
  // the world exists, so two starts with the same seed begin alike.
  void Start(uint64_t seed) {
    std::filesystem::remove_all(dataDir);
    Platform::SetPersistentDataPathForTests(dataDir.string());
    Time::Clock::Reset();
    Random::Seed(seed);
    Physics::ResetLayerNames();
    Management::GameManager::Reset();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    input = std::make_unique<InputSystem>();
    world->AddSystem(input.get());
    Content::RegisterGameScenes(*world);
    // The persistent scene comes first and is loaded at once. The level and the vehicle are then
    // selected before the game scene is asked for, because that scene plays whatever is selected.
    world->LoadSceneNow(Management::SceneLoadManager::PERSISTENT_SCENE);
    Management::SelectFirstLevel(Content::PlayableLevels());
    Content::SelectPlayableVehicle();
    world->LoadSceneAsync(Management::SceneLoadManager::GAME_SCENE);
    // The game scene loads asynchronously and is there after this frame, so the manager can be
    // looked up only now.
    Frame();
    manager = world->FindObjectOfType<Management::LevelManager>();
    ASSERT_NE(manager, nullptr);
  }
  void Stop() {
    // Without a world there is nothing to take down, so calling Stop twice does no harm.
    if (!world) return;
    world->RemoveSystem(input.get());
    physics.reset();
    input.reset();
    world.reset();
    Management::GameManager::Reset();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  // The limit of 3000 frames is 50 seconds of game time, after which the condition is tested one
  // last time.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  PlayerVehicle* Car() const { return manager->Player(); }

  std::filesystem::path dataDir;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<InputSystem> input;
  Management::LevelManager* manager = nullptr;
};

// Checks the chain from the selected vehicle and its saved status to what is drawn, and then that
// car and camera rig move together.
TEST_F(GameScene, TheSelectedCarDrivesOffInItsSavedColoursWithTheRigBehind) {
  ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
  PlayerVehicle* car = Car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->info, &PlayerCar::Record());
  ASSERT_NE(car->Status(), nullptr) << "registered in the saved game as the garage would";
  EXPECT_EQ(car->Lane()->Number(), 3);
  EXPECT_FLOAT_EQ(car->Speed(), manager->Level()->PlayerStartSpeed());
  PropertyBlock block;
  car->Renderer()->GetPropertyBlock(block);
  // The paint is read from the renderer's own property block, so this proves that the skin reached
  // the renderer and not merely the save.
  const Color paint = block.GetColor(ShaderParamCache::Get().PaintJobColor1);
  EXPECT_EQ(paint, Content::PlayableVehicles()[0].skins->DefaultPaintJobColor1()->Color32().ToColor()) << "the skin is drawn";
  const float z = car->Object().Position().z;
  Frame(60);
  // Sixty frames are one second, so the distance covered should equal the speed to within 1 m.
  EXPECT_NEAR(car->Object().Position().z - z, car->Speed(), 1.f);
  Helicopter* rig = manager->helicopter;
  ASSERT_NE(rig->gameCamera, nullptr);
  const Vector3 toCar = car->Object().Position() - rig->Object().Position();
  // The offset leads from the car to the rig, and toCar runs the other way, hence the minus.
  EXPECT_NEAR(toCar.z, -rig->offset.z, 2.f) << "behind the car";
  EXPECT_GT(rig->Object().Position().y, 5.f) << "and above it";
  EXPECT_EQ(world->FindObjectOfType<PlayerControls>()->gameCamera, rig->gameCamera);
}

// The change of phase raises the target speed, and the car must then climb to it within 120
// frames, or two seconds.
TEST_F(GameScene, APhaseChangeRaisesTheTargetAndTheCarSpeedsUpToIt) {
  ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
  Car()->indestructable = true;  // traffic may not end this run
  const float start = Car()->TargetSpeed();
  const int changes = manager->PhaseChangeCount();
  // A phase may last a while, so the wait is allowed up to 120 seconds of game time.
  ASSERT_TRUE(RunUntil([&] { return manager->PhaseChangeCount() > changes; }, 60 * 120));
  EXPECT_GT(Car()->TargetSpeed(), start);
  ASSERT_TRUE(RunUntil([&] { return Car()->Speed() >= Car()->TargetSpeed(); }, 120));
}

TEST_F(GameScene, ACrashEndsTheAttemptAndARetryStartsTheNextInTheMiddleLane) {
  ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
  PlayerControls* controls = world->FindObjectOfType<PlayerControls>();
  // The crash comes five frames into a lane change, so the retry has to clear a half-finished turn
  // as well as the wreck. The checks for lane 3, no turning and x = 0 cover that.
  Car()->TryTurnLeft();
  Frame(5);
  Car()->Crash(true);
  EXPECT_FALSE(controls->Enabled());
  // The key is held for one frame and then let go, so that the later press counts as a new one.
  input->Key(KeyCode::R, true);
  Frame();
  input->Key(KeyCode::R, false);
  EXPECT_FALSE(manager->InitializingLevel()) << "R does nothing before the level-end routine has finished";
  ASSERT_TRUE(RunUntil([&] { return manager->levelUI->levelEndPopup->Shown(); }));
  input->Key(KeyCode::R, true);
  Frame();
  input->Key(KeyCode::R, false);
  EXPECT_TRUE(manager->InitializingLevel()) << "then it retries";
  ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
  EXPECT_FALSE(Car()->Crashed());
  EXPECT_TRUE(Car()->IsActive());
  EXPECT_TRUE(controls->Enabled());
  EXPECT_EQ(Car()->Lane()->Number(), 3);
  EXPECT_FALSE(Car()->IsTurning());
  EXPECT_FLOAT_EQ(Car()->Object().Position().x, 0.f);
  // The driving car's body is kinematic, so a body still left to physics from the crash would show
  // up here.
  EXPECT_TRUE(Car()->Rigidbody()->IsKinematic());
  const float z = Car()->Object().Position().z;
  // Half a second of driving must cover more than 10 m, so the car has to be going faster than 20
  // m/s.
  Frame(30);
  EXPECT_GT(Car()->Object().Position().z, z + 10.f) << "driving again";
}

// Plays the same seed and the same touches twice in one process and compares every frame. Any
// state that outlived Stop and Start would make the two runs part.
TEST_F(GameScene, TheSameSeedAndTouchesGiveTheSameRunFrameForFrame) {
  struct Sample {
    Vector3 position;
    float speed;
    int lane;
    // The defaulted comparison takes the floats exactly, so the smallest drift between the runs
    // fails the test.
    bool operator==(const Sample&) const = default;
  };
  auto run = [&](std::vector<Sample>& out) {
    // The 900 frames hold six rounds of 150, each with one swipe up and one to the right.
    for (int f = 0; f < 900; ++f) {
      // A swipe to the right every 2.5 s, and one up in between.
      const int t = f % 150;
      // The finger goes down at (270, 300). In the upward swipe it is at y = 500 one frame later,
      // and in the swipe to the right it passes x = 350 and reaches 430 over two frames.
      const Vector2 at(270.f + (t == 91 || t == 92 ? 80.f * static_cast<float>(t - 90) : 0.f),
                       300.f + (t == 31 ? 200.f : 0.f));
      if (t == 30 || t == 90) input->InjectBegan(0, Vector2(270, 300));
      if (t == 31 || t == 91 || t == 92) input->InjectMoved(0, at);
      if (t == 33 || t == 94) input->InjectEnded(0, at);
      Frame();
      // No sample is taken while there is no player car, so the sample counts also show whether it
      // appeared on the same frame in both runs.
      if (PlayerVehicle* car = Car())
        out.push_back({car->Object().Position(), car->Speed(), car->Lane() ? car->Lane()->Number() : 0});
    }
  };
  std::vector<Sample> first, second;
  run(first);
  Stop();
  Start(1);
  run(second);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  int laneChanges = 0;
  // Two runs that went straight on would match too easily, so the touches must have changed the
  // lane at least twice.
  for (size_t i = 1; i < first.size(); ++i) laneChanges += first[i].lane != first[i - 1].lane;
  EXPECT_GE(laneChanges, 2) << "the run steered";
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

// Whether every corner of a box lies inside the camera's view.
bool OnScreen(const Camera& camera, const Bounds& box) {
  // The three low bits of i choose the larger or smaller side on x, y and z. For i = 5 the corner
  // has the largest x, the smallest y and the largest z.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? box.Max().x : box.Min().x, i & 2 ? box.Max().y : box.Min().y,
                         i & 4 ? box.Max().z : box.Min().z);
    const Vector3 v = camera.WorldToViewportPoint(corner);
    // A point with z at or below 0 is not in front of the camera, yet its x and y could still fall
    // between 0 and 1, so the depth is tested as well.
    if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
  }
  return true;
}

// Portrait 9:16 and the taller 9:19.5 of many phones: the car is whole on the screen before, during and
// after each change out to lane 1 and across to lane 5 (the rig's x lags it), and once in lane 1 or 5,
// so is a car beside it one lane in.
TEST_F(GameScene, TheCarInEitherOuterLaneAndACarBesideItStayWholeOnScreen) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 960}, Size{390, 844}}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    // The size is set before the game is built again, so the camera starts out with it. The game
    // that SetUp began is dropped.
    Screen::SetSize(size.width, size.height);
    Stop();
    Start(1);
    ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
    PlayerVehicle* car = Car();
    // The camera belongs to the world of this pass, so it has to be fetched anew after each Start.
    const Camera& camera = *manager->helicopter->gameCamera;
    int checked = 0;
    // Steers to a lane one change at a time and checks the view on every frame, the ones in
    // mid-turn included. It runs for 150 frames, or 2.5 seconds, even after the lane is reached,
    // and stops early at a crash.
    auto drive = [&](int toLane) {
      for (int frame = 0; frame < 150 && !car->Crashed(); ++frame) {
        if (!car->IsTurningOrJumping() && car->Lane()->Number() != toLane) {
          if (car->Lane()->Number() < toLane)
            car->TryTurnRight();
          else
            car->TryTurnLeft();
        }
        Frame();
        const Bounds box = car->Renderer()->GetBounds();
        // A failed ASSERT in a lambda leaves the lambda, not the test, so the checks after the two
        // drives still run.
        ASSERT_TRUE(OnScreen(camera, box)) << "car at x " << box.center.x << ", frame " << frame;
        const int lane = car->Lane()->Number();
        if (!car->IsTurning() && (lane == 1 || lane == MainLanes::COUNT)) {
          Bounds beside = box;
          // Moves the box one lane towards the middle. In lane 1 the centre's x is negative, so
          // taking away a negative spacing shifts the box right; in lane 5 it shifts left.
          beside.center.x -= std::copysign(MainLanes::SPACING, box.center.x);
          EXPECT_TRUE(OnScreen(camera, beside)) << "the car beside, at x " << beside.center.x;
        }
        ++checked;
      }
    };
    drive(1);
    drive(5);
    EXPECT_FALSE(car->Crashed());
    EXPECT_EQ(car->Lane()->Number(), 5);
    // Two full drives give 300 checked frames. Asking for more than 200 keeps an early crash from
    // passing with hardly anything looked at.
    EXPECT_GT(checked, 200);
  }
  // The screen size is shared by the process and outlives the world, so it is set back for the
  // tests that follow.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

// A wreck flung sideways off any lane, fast and tumbling, comes to rest on the ground beside the road
// (never through it, never out past the verges) and in the camera's view.
TEST_F(GameScene, AWreckFlungSidewaysRestsBesideTheRoadInView) {
  struct Fling {
    int lane;
    float sideways, up, spin;
  };
  // The cases throw the car from both outer lanes and the middle one, to either side, so some
  // wrecks leave the road at once and others must cross it first.
  const Fling flings[] = {{1, -35, 4, 6}, {1, 35, 6, -8}, {3, -40, 8, 10}, {3, 40, 2, -4},
                          {5, 35, 5, -6}, {5, -30, 3, 9}};
  for (const Fling& f : flings) {
    SCOPED_TRACE(testing::Message() << "lane " << f.lane << ", " << f.sideways << " m/s sideways");
    Stop();
    Start(1);
    ASSERT_TRUE(RunUntil([&] { return !manager->InitializingLevel(); }));
    PlayerVehicle* car = Car();
    // From lane 3 an outer lane is two changes away. The limit of six tries keeps a turn that is
    // refused from looping for ever.
    for (int guard = 0; guard < 6 && car->Lane()->Number() != f.lane; ++guard) {
      if (car->Lane()->Number() < f.lane)
        car->TryTurnRight();
      else
        car->TryTurnLeft();
      ASSERT_TRUE(RunUntil([&] { return !car->IsTurningOrJumping(); }, 120));
    }
    ASSERT_EQ(car->Lane()->Number(), f.lane);
    car->Crash(false);
    // The speeds are given after the crash, because the body is kinematic while the car drives and
    // is not moved by its velocity in the usual way.
    car->Rigidbody()->SetVelocity(Vector3(f.sideways, f.up, 20));
    car->Rigidbody()->SetAngularVelocity(Vector3(f.spin, f.spin * 0.5f, f.spin));
    // Four seconds are allowed for the wreck to slide, tumble and come to rest before its place is
    // judged.
    Frame(240);
    const Vector3 at = car->Object().Position();
    EXPECT_GT(at.y, -0.5f) << "on the ground, not through it";
    EXPECT_LT(std::abs(at.x), MainLanes::ROAD_HALF_WIDTH + 1.5f) << "beside the road";
    const Vector3 v = manager->helicopter->gameCamera->WorldToViewportPoint(at);
    EXPECT_TRUE(v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
        << "in view at " << v.x << ", " << v.y << " (x " << at.x << ")";
  }
}

}  // namespace
}  // namespace Korvane
