// The game scene with its interface: a crash leads to the results, and a touch on "play again",
// hit-tested through the interface like a finger, starts the next attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/records/LevelContent.h"
#include "content/scenes/GameStart.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/GameManager.h"
#include "game/services/LevelSelection.h"
#include "game/flow/LevelManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/ScoreHud.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

// Runs the real game scene frame by frame through one whole round: wait for the level to be ready,
// crash the car, wait for the results, touch the button, wait for the level again. The clock,
// random seed, layer names, game manager and data path are shared by the whole process, so they
// are set before the world exists. The manager and data path are put back once the world is gone.
TEST(GameSceneInterface, ACrashShowsTheResultsAndATouchOnPlayAgainStartsTheNextAttempt) {
  std::string error;
  ASSERT_TRUE(Content::LoadGameContent(error)) << error;
  const auto dataDir = std::filesystem::temp_directory_path() / "korvane-interface-scene";
  // Clears what an earlier run may have left, so no old save shapes this one; a directory that
  // doesn't exist is no error.
  std::filesystem::remove_all(dataDir);
  Platform::SetPersistentDataPathForTests(dataDir.string());
  Time::Clock::Reset();
  Random::Seed(1);
  Physics::ResetLayerNames();
  Management::GameManager::Reset();
  // Set before the scene is built; the button bounds and the injected touches below rely on this
  // screen size.
  Screen::SetSize(540, 960);
  {
    World world;
    PhysicsWorld physics(world);
    InputSystem input;
    world.AddSystem(&input);
    ASSERT_TRUE(Content::StartGame(world, error, 3)) << error;  // straight into the game scene
    // Tests the condition before each frame and once more at the end, so a condition already met
    // costs no frame. 600 frames are 10 seconds of game time.
    auto run = [&](const std::function<bool()>& done, int frames) {
      for (int i = 0; i < frames && !done(); ++i) world.Frame(1.f / 60);
      return done();
    };
    Management::LevelManager* manager = nullptr;
    // The predicate also stores what it finds, which leaves manager set when the wait succeeds.
    ASSERT_TRUE(run([&] { return (manager = world.FindObjectOfType<Management::LevelManager>()) != nullptr; }, 5));
    ASSERT_TRUE(run([&] { return !manager->InitializingLevel(); }, 600));
    ASSERT_NE(manager->levelUI, nullptr);
    LevelEndPopupUI* popup = manager->levelUI->levelEndPopup;
    PlayerVehicle* car = manager->Player();
    car->Crash(true);
    ASSERT_TRUE(run([&] { return popup->Shown(); }, 600));
    EXPECT_FALSE(manager->levelUI->scoreHud->Shown());
    world.Frame(1.f / 60);

    const UiRect r = popup->playAgainButton->Object().GetComponent<RectTransform>()->ScreenBounds();
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    // A touch beside the button does nothing.
    input.InjectBegan(0, Vector2(centre.x, r.y - 200));
    // Press and release each get a frame of their own, so the interface sees both steps of the
    // touch.
    world.Frame(1.f / 60);
    input.InjectEnded(0, Vector2(centre.x, r.y - 200));
    world.Frame(1.f / 60);
    EXPECT_FALSE(manager->InitializingLevel());
    input.InjectBegan(0, centre);
    world.Frame(1.f / 60);
    input.InjectEnded(0, centre);
    world.Frame(1.f / 60);
    EXPECT_TRUE(manager->InitializingLevel()) << "the retry has begun";
    ASSERT_TRUE(run([&] { return !manager->InitializingLevel(); }, 600));
    EXPECT_FALSE(popup->Shown());
    EXPECT_TRUE(manager->levelUI->scoreHud->Shown());
    // Asks the manager for its player again instead of using the pointer from before the retry.
    EXPECT_FALSE(manager->Player()->Crashed());
    // The input system is declared after the world and so destroyed before it; the world must let
    // go of it first.
    world.RemoveSystem(&input);
  }
  Management::GameManager::Reset();
  Platform::SetPersistentDataPathForTests("");
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace Korvane
