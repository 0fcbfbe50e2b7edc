// The whole game as a player moves through it, by touches and the back key only: the menu, the
// garage, the road, a crash's results and back to the garage, where the run's money is banked once
// and written to the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/garage/GarageMainUI.h"
#include "game/savedata/SaveFile.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"
#include "game/ui/SettingsUI.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

using Management::GameManager;
using Management::SceneLoadManager;

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Content::LoadGameContent(error)) << error;
    dataDir = std::filesystem::temp_directory_path() / "korvane-whole-game";
    // A save left by an earlier run would change the money the game starts with. The folder is
    // emptied and set as the data path before StartGame, so the game begins without a save.
    std::filesystem::remove_all(dataDir);
    Platform::SetPersistentDataPathForTests(dataDir.string());
    Time::Clock::Reset();
    Random::Seed(3);
    Physics::ResetLayerNames();
    GameManager::Reset();
    Screen::SetSize(540, 960);
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    world->AddSystem(&input);
    ASSERT_TRUE(Content::StartGame(*world, error)) << error;  // the game's own start: the menu first
  }
  void TearDown() override {
    // The physics world was built on the world and must go first.
    physics.reset();
    world.reset();
    std::filesystem::remove_all(dataDir);
  }

  // Asks done() before each frame and once more at the end, so a condition already met costs no
  // frame and one met by the last frame still counts. The default of 900 frames is 15 seconds.
  bool Run(const std::function<bool()>& done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) world->Frame(1.f / 60);
    return done();
  }
  // The loader is looked up once, so it must exist by now; if it is null the call uses up its
  // frames and gives false.
  bool Settled(int scene) {
    SceneLoadManager* loader = GameManager::SceneLoadManager();
    return Run([&] { return loader && !loader->Loading() && world->IsSceneLoaded(scene); });
  }
  // The object at `path` under the root `canvas` of a loaded scene, or null.
  SceneObject* Find(const char* canvas, const char* path) {
    // Searches the scenes from index 0 up to the game scene and takes the first root with that
    // name; an empty path means the root itself.
    for (int index = 0; index <= SceneLoadManager::GAME_SCENE; ++index)
      if (Scene* scene = world->GetSceneByBuildIndex(index))
        for (SceneObject* root : scene->RootObjects())
          if (root->Name() == canvas) return *path ? root->Find(path) : root;
    return nullptr;
  }
  // A finger down and up on the centre of a button, hit-tested by the interface.
  void Tap(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    // The place comes from the layout, so no coordinates are fixed here: a button at x 100 with
    // width 80 is touched at 140. The finger goes down in one frame and up in the next, so the
    // interface sees a press and then a release.
    const UiRect r = o->GetComponent<RectTransform>()->ScreenBounds();
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    input.InjectBegan(0, centre);
    world->Frame(1.f / 60);
    input.InjectEnded(0, centre);
    world->Frame(1.f / 60);
  }
  void Back() {
    input.Key(KeyCode::Escape, true);
    world->Frame(1.f / 60);
    input.Key(KeyCode::Escape, false);
    world->Frame(1.f / 60);
  }
  bool Shown(const char* canvas) {
    SceneObject* o = Find(canvas, "");
    const Canvas* c = o ? o->GetComponent<Canvas>() : nullptr;
    return c && c->IsShown();
  }

  std::filesystem::path dataDir;
  // Declared before the world that is given its address, so it is destroyed after it.
  InputSystem input;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
};

TEST_F(WholeGame, MenuGarageRoadResultsAndBackByTouchesBankTheRunsMoneyOnceAndSaveIt) {
  ASSERT_TRUE(Settled(SceneLoadManager::MAIN_MENU_SCENE));
  Tap(Find("MainMenu", "Play"));
  ASSERT_TRUE(Settled(SceneLoadManager::GARAGE_SCENE));
  EXPECT_FALSE(world->IsSceneLoaded(SceneLoadManager::MAIN_MENU_SCENE));
  Data::GameData* data = GameManager::GlobalInfo()->GameData();
  const int moneyBefore = data->Money();

  Tap(Find("GarageMainUI", "Drive"));
  ASSERT_TRUE(Settled(SceneLoadManager::GAME_SCENE));
  EXPECT_FALSE(world->IsSceneLoaded(SceneLoadManager::GARAGE_SCENE));
  Management::LevelManager* manager = nullptr;
  // The end of loading does not mean the level is ready, so this waits until the manager exists
  // and has finished initialising. The condition looks the manager up afresh each time it is
  // asked.
  ASSERT_TRUE(Run([&] { return (manager = world->FindObjectOfType<Management::LevelManager>()) && !manager->InitializingLevel(); }));
  manager->attemptCash = 321;  // as if picked up on the way
  manager->Player()->Crash(true);
  LevelEndPopupUI* results = manager->levelUI->levelEndPopup;
  // Being shown is not enough: the tap needs a button that already accepts touches.
  ASSERT_TRUE(Run([&] { return results->Shown() && results->garageButton->Interactable(); }));
  world->Frame(1.f / 60);
  Tap(&results->garageButton->Object());
  ASSERT_TRUE(Settled(SceneLoadManager::GARAGE_SCENE));
  EXPECT_FALSE(world->IsSceneLoaded(SceneLoadManager::GAME_SCENE));

  auto* garage = world->FindObjectOfType<GarageMainUI>();
  ASSERT_NE(garage, nullptr);
  ASSERT_TRUE(Run([&] { return garage->BankedCash() > 0; }, 300));
  // The results may add to the 321, so the exact sum is not fixed; the change in the balance must
  // equal what the garage says it banked.
  const int banked = data->Money() - moneyBefore;
  EXPECT_EQ(garage->BankedCash(), banked);
  EXPECT_GE(banked, 321) << "the run's cash, with whatever the results added";
  // Two more seconds in the garage, to let a repeated banking show.
  for (int i = 0; i < 120; ++i) world->Frame(1.f / 60);
  EXPECT_EQ(data->Money() - moneyBefore, banked) << "banked once";

  // Reads the file anew into separate data, so the check covers what was written and not what is
  // in memory.
  const Data::SaveFileLoad saved = Data::LoadGameDataFile(GameManager::GlobalInfo()->GameDataPath());
  ASSERT_EQ(saved.status, Data::SaveFileLoad::Status::Loaded) << saved.reason;
  EXPECT_EQ(saved.data->Money(), data->Money()) << "the banked money is on disk";

  // And out again to the road.
  Tap(Find("GarageMainUI", "Drive"));
  EXPECT_TRUE(Settled(SceneLoadManager::GAME_SCENE));
}

// Each press must act on the newest entry and no other. With the settings open it closes them
// without raising the quit question, and in the garage, with no popup left, it must not pause the
// game.
TEST_F(WholeGame, TheBackKeyClosesTheNewestPopupFirstAndOnlyTheRoadPausesOnIt) {
  ASSERT_TRUE(Settled(SceneLoadManager::MAIN_MENU_SCENE));
  Back();
  EXPECT_TRUE(Shown("QuitPopup")) << "back on the menu asks before quitting";
  Back();
  EXPECT_FALSE(Shown("QuitPopup"));

  Tap(Find("SettingsUI", "Settings"));
  ASSERT_TRUE(Shown("SettingsPopup"));
  Back();
  EXPECT_FALSE(Shown("SettingsPopup")) << "the settings close first";
  EXPECT_FALSE(Shown("QuitPopup"));
  EXPECT_FALSE(GameManager::IsPaused());

  Tap(Find("MainMenu", "Play"));
  ASSERT_TRUE(Settled(SceneLoadManager::GARAGE_SCENE));
  Tap(Find("GarageMainUI", "Tasks"));
  ASSERT_TRUE(Shown("TaskPopupUI"));
  Back();
  EXPECT_FALSE(Shown("TaskPopupUI"));
  Back();
  auto* pause = world->FindObjectOfType<PauseUI>(true);
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->IsShown()) << "the garage does not pause";
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_EQ(BackStack::Count(), 0) << "nothing of the menu or the popups is left on the stack";
}

}  // namespace
}  // namespace Korvane
