// The pause screen pauses and saves when the application goes to the background, not while an advert
// plays, and resumes from its button or Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/DataPath.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/savedata/GameData.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/ui/PauseUI.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;
using Management::GameManager;
using Management::GlobalGameInfo;

class PauseScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-pause-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    Platform::SetPersistentDataPathForTests(root.string());
    Time::Clock::Reset();
    GameManager::Reset();
    world = std::make_unique<World>();
    world->AddSystem(&input);
    world->BeginConstruction();
    info = world->CreateObject("GlobalGameInfo")->AddComponent<GlobalGameInfo>();
    world->EndConstruction();
    pause = PauseUI::Build(*world);
    world->Frame(1.f / 60);
  }
  void TearDown() override {
    world.reset();
    GameManager::Reset();
    Time::Clock::Reset();
    Platform::SetPersistentDataPathForTests("");
    fs::remove_all(root);
  }
  fs::path SavePath() const { return root / "Saves" / "GameData.data"; }

  fs::path root;
  InputSystem input;
  std::unique_ptr<World> world;
  GlobalGameInfo* info = nullptr;
  PauseUI* pause = nullptr;
};

TEST_F(PauseScreen, BackgroundPausesAndSavesAndResumeButtonPlays) {
  info->GameData()->SetMoney(4321);
  EXPECT_FALSE(fs::exists(SavePath()));
  world->PostApplicationPause(true);
  world->Frame(1.f / 60);
  EXPECT_TRUE(pause->IsShown());
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 0.f);
  ASSERT_TRUE(fs::exists(SavePath()));
  // Coming back leaves the screen up until the player resumes.
  world->PostApplicationPause(false);
  world->Frame(1.f / 60);
  EXPECT_TRUE(pause->IsShown());
  pause->Hide();
  EXPECT_FALSE(pause->IsShown());
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1.f);
  // The saved file holds what was in memory.
  info->LoadGameData();
  EXPECT_EQ(info->GameData()->Money(), 4321);
}

TEST_F(PauseScreen, WhileAnAdvertPlaysNothingPausesOrSaves) {
  GameManager::SetAllowPause(false);
  world->PostApplicationPause(true);
  world->Frame(1.f / 60);
  EXPECT_FALSE(pause->IsShown());
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(PauseScreen, EscapeTogglesAndASettingsPopupKeepsTheGamePaused) {
  input.Key(KeyCode::Escape, true);
  world->Frame(1.f / 60);
  input.Key(KeyCode::Escape, false);
  // The panel is up on the frame the game pauses; the save follows on the next frame, once it is drawn.
  EXPECT_TRUE(pause->IsShown());
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_FALSE(fs::exists(SavePath()));
  world->Frame(1.f / 60);
  EXPECT_TRUE(fs::exists(SavePath()));
  static bool popupOpen = true;
  pause->settingsPopupShowing = [] { return popupOpen; };
  input.Key(KeyCode::Escape, true);
  world->Frame(1.f / 60);
  EXPECT_FALSE(pause->IsShown());
  EXPECT_TRUE(GameManager::IsPaused());  // held by the popup
  // Hide does nothing while the game is not paused.
  GameManager::Play();
  pause->Hide();
  EXPECT_FALSE(GameManager::IsPaused());
}

}  // namespace
}  // namespace Korvane
