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
#include "content/ui/InterfaceScene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/fx/SoundManager.h"
#include "game/ui/SettingsUI.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;
using Management::GameManager;
using Management::GlobalGameInfo;

// Builds a world with just the game info object and the pause screen, sends it application and key
// events, and checks three things: the panel, the pause state with its time scale, and whether a
// save file exists. Each test gets its own empty data directory, so a file at SavePath means that
// this test saved. Events take effect when a frame runs, which is why they are followed by
// world->Frame. The settings tests below add a second screen that can hold the same pause.
class PauseScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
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
    // The world goes first, while the game manager, clock and data path its objects use are still
    // set up; the directory is removed last.
    world.reset();
    GameManager::Reset();
    Time::Clock::Reset();
    Platform::SetPersistentDataPathForTests("");
    fs::remove_all(root);
  }
  fs::path SavePath() const { return root / "Saves" / "GameData.data"; }

  fs::path root;
  // Declared before the world, which keeps a pointer to it, so that it outlives the world.
  InputSystem input;
  std::unique_ptr<World> world;
  GlobalGameInfo* info = nullptr;
  PauseUI* pause = nullptr;
};

TEST_F(PauseScreen, BackgroundPausesAndSavesAndResumeButtonPlays) {
  // Changed in memory only; the next check confirms that nothing reaches the disk before the
  // pause.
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
  // The steps that follow are those of the background test above, so this flag alone accounts for
  // the different result.
  GameManager::SetAllowPause(false);
  world->PostApplicationPause(true);
  world->Frame(1.f / 60);
  EXPECT_FALSE(pause->IsShown());
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(PauseScreen, EscapeTogglesTheScreen) {
  input.Key(KeyCode::Escape, true);
  world->Frame(1.f / 60);
  // Released before the second press further down, so that one counts as a new press and not as a
  // key still held.
  input.Key(KeyCode::Escape, false);
  // The panel is up on the frame the game pauses; the save follows on the next frame, once it is drawn.
  EXPECT_TRUE(pause->IsShown());
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_FALSE(fs::exists(SavePath()));
  world->Frame(1.f / 60);
  EXPECT_TRUE(fs::exists(SavePath()));
  input.Key(KeyCode::Escape, true);
  world->Frame(1.f / 60);
  EXPECT_FALSE(pause->IsShown());
  EXPECT_FALSE(GameManager::IsPaused());
  // Hide does nothing while the game is not paused.
  pause->Hide();
  EXPECT_FALSE(GameManager::IsPaused());
}

// The settings screen and the pause screen together, with the volumes of the saved game.
class SettingsScreen : public PauseScreen {
 protected:
  // The base has to run first: it creates the world and the game info whose sound settings are
  // read here.
  void SetUp() override {
    PauseScreen::SetUp();
    sound.SetSoundSettings(info->GameData()->SoundSettings());
    Screen::SetSize(540, 960);
    // The tap test needs this object, since touches reach the buttons through it.
    world->CreateObject("EventSystem")->AddComponent<EventSystem>();
    world->BeginConstruction();
    settings = Content::BuildSettingsScreen(*world, &sound);
    world->EndConstruction();
    world->Frame(1.f / 60);
  }
  // The screen is built with a pointer to this. TearDown destroys the world before the fixture's
  // members go, so the pointer stays valid for the screen's whole life.
  SoundManager sound;
  SettingsUI* settings = nullptr;
};

TEST_F(SettingsScreen, OpeningPausesClosingPlaysAndTheSlidersSetTheVolumes) {
  // Written straight into the saved settings while the popup is closed, so the slider can only
  // show it if opening the popup reads the settings again.
  info->GameData()->SoundSettings().musicVolume = 0.29f;
  settings->ShowSettings();
  EXPECT_TRUE(settings->DisplayingSettings());
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_FLOAT_EQ(settings->musicSlider->Value(), 0.29f);
  // 0.29f is slightly below 0.29, so cutting off its product with 100 in double precision would
  // show 28; the text must still read 29.
  EXPECT_EQ(settings->musicPercentText->GetText(), "29%");
  EXPECT_EQ(settings->masterPercentText->GetText(), "100%");
  settings->sfxSlider->SetValue(0.999f);
  EXPECT_FLOAT_EQ(info->GameData()->SoundSettings().sfxVolume, 0.999f);
  // 99.9 is cut to 99 and not rounded up, so anything short of full volume doesn't read 100%.
  EXPECT_EQ(settings->sfxPercentText->GetText(), "99%");
  settings->HideSettings();
  EXPECT_FALSE(settings->DisplayingSettings());
  EXPECT_FALSE(GameManager::IsPaused());
  // Closing when the game is not paused only hides the popup.
  settings->ShowSettings();
  // Resumes the game behind the open popup, so HideSettings meets a game that is already playing
  // and must leave it so.
  GameManager::Play();
  settings->HideSettings();
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_FALSE(settings->DisplayingSettings());
}

TEST_F(SettingsScreen, WithItsButtonLayerHiddenNothingOpensOrPauses) {
  settings->Hide();
  settings->ShowSettings();
  EXPECT_FALSE(settings->DisplayingSettings());
  EXPECT_FALSE(GameManager::IsPaused());
}

TEST_F(SettingsScreen, GoingToTheBackgroundWithThePopupOpenSavesAndStaysPausedUntilThePopupCloses) {
  settings->ShowSettings();
  world->PostApplicationPause(true);
  world->Frame(1.f / 60);
  EXPECT_TRUE(pause->IsShown());
  EXPECT_TRUE(fs::exists(SavePath()));
  // Two screens hold the pause now. In the first test Hide alone resumed the game; here it only
  // takes its own panel away.
  pause->Hide();
  EXPECT_FALSE(pause->IsShown());
  EXPECT_TRUE(GameManager::IsPaused()) << "held by the popup";
  settings->HideSettings();
  EXPECT_FALSE(GameManager::IsPaused());
}

TEST_F(SettingsScreen, TheGearAndTheDoneButtonWorkByTouch) {
  // Bounds are read at the moment of the tap, so the done button is located only after the gear
  // has opened its popup.
  auto tap = [&](const Button& b) {
    const UiRect r = b.Object().GetComponent<RectTransform>()->ScreenBounds();
    const Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    input.InjectBegan(0, at);
    world->Frame(1.f / 60);
    input.InjectEnded(0, at);
    world->Frame(1.f / 60);
  };
  tap(*settings->settingsButton);
  EXPECT_TRUE(settings->DisplayingSettings());
  EXPECT_TRUE(GameManager::IsPaused());
  tap(*settings->closeButton);
  EXPECT_FALSE(settings->DisplayingSettings());
  EXPECT_FALSE(GameManager::IsPaused());
}

}  // namespace
}  // namespace Korvane
