// The persistent scene and the garage on a fresh save in a folder of the test's own, shared by the
// garage's test files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/garage/Fleet.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/DataPath.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/ButtonSpriteMode.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/VehicleSelection.h"
#include "game/core/VehicleInfo.h"
#include "game/core/WheelIndex.h"
#include "game/savedata/GameData.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Testing {

// Forty of these steps, the wait used after opening and after paging, make two thirds of a
// simulated second.
constexpr float FRAME = 1.f / 60.f;
using Management::GameManager;

class Garage : public ::testing::Test {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Content::LoadGameContent(error)) << error;
    // The folder is named after the test alone, so whatever an interrupted run left there is
    // cleared by the next run of that test.
    dataDir = std::filesystem::temp_directory_path() /
              ("korvane-garage-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    Platform::SetPersistentDataPathForTests(dataDir.string());
    // Handed over as a bare pointer to a member, which is why TearDown withdraws it before the
    // fixture is destroyed.
    AdvertService::SetCurrent(&ads);
  }
  void TearDown() override {
    // The world goes first, while the advert service and the data path are still in place; the
    // folder is deleted last.
    Stop();
    AdvertService::SetCurrent(nullptr);
    Platform::SetPersistentDataPathForTests("");
    std::filesystem::remove_all(dataDir);
  }

  // `before` runs once the saved game exists and before the garage is made.
  void Open(const std::function<void(Data::GameData&, Management::GlobalGameInfo&)>& before = nullptr) {
    // A test may open the garage several times. The folder is kept between calls, so a later Open
    // starts from what an earlier one saved.
    Stop();
    Time::Clock::Reset();
    // The fixed seed makes the random draws repeat from run to run.
    Random::Seed(3);
    GameManager::Reset();
    Screen::SetSize(540, 960);
    world = std::make_unique<World>();
    input = std::make_unique<InputSystem>();
    world->AddSystem(input.get());
    Content::RegisterGameScenes(*world);
    world->LoadSceneNow(Management::SceneLoadManager::PERSISTENT_SCENE);
    if (before) {
      Content::SelectPlayableVehicle();
      before(*Data(), *GameManager::GlobalInfo());
    }
    world->LoadSceneAsync(Management::SceneLoadManager::GARAGE_SCENE);
    Frame(40);  // the first car's "Switch" has run
    main = world->FindObjectOfType<GarageMainUI>();
    ASSERT_NE(main, nullptr);
    // Borrowed from the scene: these pointers are good only until the next Stop or Open.
    selection = main->vehicleSelection;
    controls = main->controls;
  }
  void Stop() {
    if (!world) return;
    // The world holds a bare pointer to the input system, so it has to let go before that is
    // destroyed.
    world->RemoveSystem(input.get());
    input.reset();
    world.reset();
    GameManager::Reset();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  Data::GameData* Data() const { return GameManager::GlobalInfo()->GameData(); }
  // `car` is a place in Fleet::Cars(), not a vehicle id.
  Data::VehicleStatus& StatusOf(int car) { return *Data()->GetVehicleStatus(Fleet::Cars()[car].info->Id()); }
  Vector2 CentreOf(const Component& c) {
    UiRect r = c.Object().GetComponent<RectTransform>()->ScreenBounds();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(const Component& c) {
    input->InjectBegan(0, CentreOf(c));
    // Press and release fall in separate frames so that both are seen; a tap therefore costs two
    // frames of simulated time.
    Frame();
    input->InjectEnded(0, CentreOf(c));
    Frame();
  }
  Button* ButtonOf(ButtonSpriteMode* mode) { return mode->Object().GetComponent<Button>(); }
  // Pages until the "Switch" has run far enough for the next page.
  void Page(bool next = true) {
    next ? selection->NextVehicle() : selection->PreviousVehicle();
    Frame(40);
  }
  static void Dent(Data::VehicleStatus& s) {
    // One body area and one tyre: the repair tests price this at 224 cash or 1 gold.
    s.VisualDamage().SetDamage(0, 62.5f);
    s.VisualDamage().SetWheelDamaged(WheelIndex::FrontLeft, true);
  }

  std::filesystem::path dataDir;
  TestAdvertService ads;
  std::unique_ptr<World> world;
  std::unique_ptr<InputSystem> input;
  GarageMainUI* main = nullptr;
  VehicleSelection* selection = nullptr;
  GarageControls* controls = nullptr;
};

}  // namespace Korvane::Testing
