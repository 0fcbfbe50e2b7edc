/*
 * Plays through the garage screen without the prize door: paging between cars, banking the last
 * run's cash, turning the car by finger, repairs, adverts and the task popup. A test prepares the
 * save through the callback of Open, moves the scene on with taps, direct calls and counted
 * frames, then reads the outcome from the widgets, the live save data or the save file read back.
 * Direct calls are used where a disabled button would hide whether the method behind it refuses by
 * itself. The last test leaves the fixture's scene aside and builds a bare world, to show that the
 * components cope with having nothing to work on.
 */
#include <gtest/gtest.h>

#include "tests/game/garage/garage_fixture.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/garage/Fleet.h"
#include "content/records/LevelContent.h"
#include "content/scenes/GameScene.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/DataPath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"
#include "game/garage/ButtonSpriteMode.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/RepairCanvas.h"
#include "game/garage/TaskPopupUI.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/VehicleSelection.h"
#include "game/progression/Task.h"
#include "game/progression/TaskManager.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/VehicleStatus.h"
#include "game/vehicles/Wheel.h"

namespace Korvane {
namespace {

using Testing::FRAME;
using Testing::Garage;
using Management::GameManager;

// Covers the starting index and the wrap at both ends: from 0 one page back gives count - 1, and
// one page on gives 0 again.
TEST_F(Garage, OpensOnTheSavedCarOrTheFirstAndPagesRoundBothWaysButNotMidSwitch) {
  Open([](Data::GameData& d, auto&) {
    Info::VehicleInfo unknown;
    unknown.id = 999;
    d.SetCurrentVehicleId(unknown);
  });
  EXPECT_EQ(selection->selectedIndex, 0) << "no garage vehicle has the saved id";
  const int count = selection->VehicleCount();
  ASSERT_GE(count, 6);
  Page(false);
  EXPECT_EQ(selection->selectedIndex, count - 1);
  Page(true);
  EXPECT_EQ(selection->selectedIndex, 0);
  // No frame runs between these two calls. The first moves from 0 to 1 and starts the switch; the
  // second arrives during it and is dropped, so the index ends at 1 and not 2.
  selection->NextVehicle();
  selection->NextVehicle();  // still switching in
  Frame(40);
  EXPECT_EQ(selection->selectedIndex, 1);
  EXPECT_EQ(Data()->CurrentVehicleId(), Fleet::Cars()[1].info->Id());
  int active = 0;
  for (GarageVehicle* v : main->unlockManager->allVehicles) active += v->Object().ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(active, 1) << "only the shown car stands on the turntable";

  // Opens the garage a second time with car 3 stored as current, to show that a known id is
  // honoured where 999 fell back to 0.
  Open([](Data::GameData& d, auto&) { d.SetCurrentVehicleId(*Fleet::Cars()[3].info); });
  EXPECT_EQ(selection->selectedIndex, 3);
}

// Compares the first car, owned on a fresh save, with its locked neighbour, then pages back to see
// each change undone.
TEST_F(Garage, ALockedCarShowsLockedWithoutExhaustAndCanNeitherBeCustomisedNorDriven) {
  Open();
  GarageVehicle* starter = selection->Selected();
  ASSERT_TRUE(starter->Unlocked());
  EXPECT_EQ(main->selectedVehicleNameText->GetText(), "Runabout");
  EXPECT_EQ(main->levelButton->CurrentMode(), ButtonSpriteMode::Mode::Normal);
  EXPECT_EQ(main->customiseButton->CurrentMode(), ButtonSpriteMode::Mode::Normal);
  EXPECT_EQ(main->unlockButton->CurrentMode(), ButtonSpriteMode::Mode::Highlight) << "a fresh save can pay in cash";
  EXPECT_TRUE(starter->exaustParticles[0]->IsPlaying());

  Page();
  GarageVehicle* locked = selection->Selected();
  ASSERT_FALSE(locked->Unlocked());
  EXPECT_EQ(Data()->CurrentVehicleId(), locked->Info()->Id()) << "a locked car still becomes current";
  // Materials are compared by identity: a locked car wears the altered material of its lockable
  // renderer, and the owned one is expected in its base material after paging back.
  EXPECT_EQ(locked->Renderer()->SharedMaterial(), locked->lockableRenderers[0].alteredMaterial);
  EXPECT_FALSE(locked->exaustParticles[0]->IsPlaying());
  EXPECT_EQ(main->selectedVehicleNameText->GetText(), "???");
  EXPECT_EQ(main->levelButton->CurrentMode(), ButtonSpriteMode::Mode::Disabled);
  EXPECT_FALSE(ButtonOf(main->levelButton)->Interactable());
  // Called directly, because a tap on the disabled button would prove nothing about the check
  // inside the method.
  main->LoadGameScene();
  EXPECT_EQ(main->DrivesStarted(), 0) << "the drive refuses a locked car whatever its button shows";
  Page(false);
  EXPECT_EQ(selection->Selected()->Renderer()->SharedMaterial(), starter->lockableRenderers[0].baseMaterial);
  // The same call on an owned car counts one drive, which shows that the 0 above was a refusal and
  // not a counter that stands still.
  main->LoadGameScene();
  EXPECT_EQ(main->DrivesStarted(), 1);
}

// The amount is put in place before the garage scene loads, and the garage banks it while
// starting: 10000 from the fresh save plus 250 gives 10250.
TEST_F(Garage, BanksTheRunOnceIntoMoneyAndItsTaskAndSavesAtOnce) {
  Open([](Data::GameData&, Management::GlobalGameInfo& g) {
    g.lastLevelCollectedCash = 250;
    g.lastLevelCollectedGold = 0;
  });
  EXPECT_EQ(Data()->Money(), 10250);
  EXPECT_EQ(main->BankedCash(), 250);
  // Emptying the carried amount is what keeps the same 250 from being banked again by a later
  // collection.
  EXPECT_EQ(GameManager::GlobalInfo()->lastLevelCollectedCash, 0);
  // Saved: a fresh process reads the banked money back.
  auto reread = Data::LoadGameDataFile(GameManager::GlobalInfo()->GameDataPath());
  ASSERT_TRUE(reread.data) << reread.reason;
  EXPECT_EQ(reread.data->Money(), 10250);
  // Reads the same folder, so the money starts at the saved 10250 and must stay there.
  Open();
  EXPECT_EQ(Data()->Money(), 10250) << "a second start banks nothing";
}

// Follows one turn through its phases: dragged up to the top speed, released, slowed at a steady
// rate, stopped. A drag that starts on a button comes last.
TEST_F(Garage, DragTurnsTheCarAFlickRunsDownAndAFingerOnAButtonNeverSpins) {
  Open();
  GarageVehicle* car = selection->Selected();
  auto yaw = [&] { return Math::EulerAngles(car->Object().Rotation()).y; };
  controls->turnAcceleration = 40.f;  // a quick hand: the drag reaches the top speed
  const Vector2 start(100.f, 480.f);
  input->InjectBegan(0, start);
  Frame();
  // Sixteen moves of 20 pixels, one each frame, give the velocity time to build up until the clamp
  // holds it.
  for (int i = 1; i <= 16; ++i) {
    input->InjectMoved(0, start + Vector2(20.f * static_cast<float>(i), 0));
    Frame();
  }
  EXPECT_FLOAT_EQ(std::fabs(controls->turnVehicleVelocity), controls->maxTurnSpeed) << "clamped to the top speed";
  // The same field sets the rate of slowing after release, so it is lowered first: 10 per second
  // takes 10 / 60, about 0.17, off the speed in the release frame.
  controls->turnAcceleration = 10.f;
  input->InjectEnded(0, start + Vector2(320.f, 0));
  Frame();
  const float flick = std::fabs(controls->turnVehicleVelocity);
  EXPECT_NEAR(flick, controls->maxTurnSpeed - 10.f * FRAME, 1e-4f);
  const float before = yaw();
  // Fifteen frames are a quarter of a second and take off 2.5.
  Frame(15);
  EXPECT_NE(yaw(), before) << "a flick keeps turning";
  EXPECT_NEAR(std::fabs(controls->turnVehicleVelocity), flick - 10.f * 15 * FRAME, 1e-3f) << "10 per second slower";
  // By now 76 frames have passed since the release, enough to take off about 12.7 in all and bring
  // the speed under STOP_SPEED.
  Frame(60);
  EXPECT_LT(std::fabs(controls->turnVehicleVelocity), GarageControls::STOP_SPEED);
  const float stopped = yaw();
  Frame(10);
  EXPECT_FLOAT_EQ(yaw(), stopped);
  // The rotation is kept in the controls and not only on the car, so it can be handed to the car
  // paged in next.
  EXPECT_FLOAT_EQ(Math::EulerAngles(controls->LastRotation()).y, stopped) << "the next car faces the same way";

  // Down on the paging button, dragged across the turntable: no spin.
  controls->turnVehicleVelocity = 0;
  Button* next = nullptr;
  std::vector<Button*> buttons;
  world->FindObjectsOfType<Button>(buttons);
  // The button is found by the name of its object, "Previous". Which paging button it is does not
  // matter, only that the finger goes down on one.
  for (Button* b : buttons)
    if (b->Object().Name() == "Previous") next = b;
  ASSERT_NE(next, nullptr);
  const Vector2 on = CentreOf(*next);
  input->InjectBegan(0, on);
  Frame();
  for (int i = 1; i <= 6; ++i) {
    input->InjectMoved(0, on + Vector2(40.f * static_cast<float>(i), 0));
    Frame();
  }
  input->InjectEnded(0, on + Vector2(240.f, 0));
  Frame();
  // An exact comparison works because the velocity was set to 0 before the press; after the flick
  // it was only known to be below STOP_SPEED.
  EXPECT_EQ(controls->turnVehicleVelocity, 0.f);
  EXPECT_FLOAT_EQ(yaw(), stopped);
}

// Runs the same damage through the three ways to pay. Each must end alike, with the car whole, the
// screen closed and the file written; only the money and gold left differ.
TEST_F(Garage, RepairsByCashGoldAndVideoClearTheCarAtOnceAndAreSaved) {
  struct Case {
    const char* name;
    int payWith;  // 0 cash, 1 gold, 2 video
    int cashLeft, goldLeft;
  };
  // 62.5 on one area and a flat tyre: 100 + 124 = 224 cash, 1 gold.
  for (const Case& c : {Case{"cash", 0, 10000 - 224, 5}, Case{"gold", 1, 10000, 4}, Case{"video", 2, 10000, 5}}) {
    SCOPED_TRACE(c.name);
    // Throws away the repaired save of the previous pass, so that each way to pay starts again
    // from 10000 cash and the same dent.
    std::filesystem::remove_all(dataDir);
    Open([](Data::GameData& d, Management::GlobalGameInfo& g) {
      g.lastLevelCollectedCash = 0;
      d.SetGold(5);
      // Dented before the scene loads, so the garage comes up with the damage and its price
      // already there.
      Dent(*d.GetVehicleStatus(Fleet::Cars()[0].info->Id()));
    });
    // Set before the repair screen opens, since the free repair button has to be interactable when
    // it is tapped below.
    ads.SetReady(RepairCanvas::FREE_REPAIR_REWARD_ID, true);
    EXPECT_EQ(main->customiseButton->CurrentMode(), ButtonSpriteMode::Mode::Normal) << "a dented car can be repaired";
    Tap(*main->customiseButton);
    RepairCanvas* repair = main->repairCanvas;
    ASSERT_TRUE(repair->IsShown());
    EXPECT_EQ(controls->controlMode, ControlMode::None);
    EXPECT_EQ(repair->cashCostText->GetText(), "224");
    EXPECT_EQ(repair->goldCostText->GetText(), "1");
    int repaired = 0;
    selection->OnSelectedRepairedEvent.Add([&] { ++repaired; });
    Button* pay = c.payWith == 0   ? repair->cashRepairButton
                  : c.payWith == 1 ? repair->goldRepairButton
                                   : repair->freeRepairButton;
    ASSERT_TRUE(pay->Interactable());
    Tap(*pay);
    Frame(3);  // the advert's start and finish arrive at frame boundaries
    EXPECT_EQ(repaired, 1);
    EXPECT_EQ(Data()->Money(), c.cashLeft);
    EXPECT_EQ(Data()->Gold(), c.goldLeft);
    EXPECT_FALSE(StatusOf(0).VisualDamage().IsDamaged());
    EXPECT_FALSE(repair->IsShown()) << "back to the turntable";
    EXPECT_EQ(controls->controlMode, ControlMode::Preview);
    // The video forbids pausing while it plays, so this shows the ban lifted afterwards; the other
    // two ways must leave pausing allowed as well.
    EXPECT_TRUE(GameManager::AllowPause());
    GarageVehicle* car = selection->Selected();
    // The cast relies on the fleet's cars using skinned meshes. Dent set area 0, and its trace is
    // looked for in blend shape 0.
    EXPECT_EQ(static_cast<SkinnedMeshRenderer*>(car->Renderer())->GetBlendShapeWeight(0), 0.f)
        << "the dent is gone from the turntable";
    EXPECT_TRUE(car->Damage()->Wheels()[0]->TyreRenderer()->Enabled()) << "and the tyre is back";
    auto reread = Data::LoadGameDataFile(GameManager::GlobalInfo()->GameDataPath());
    ASSERT_TRUE(reread.data);
    // Here 0 is passed as a vehicle id, where StatusOf takes a place in the fleet.
    EXPECT_FALSE(reread.data->GetVehicleStatus(0)->VisualDamage().IsDamaged()) << "saved at once";
  }
}

// 100 cash is short of the 224 this dent costs, and the gold of a fresh save does not cover the
// gold price either.
TEST_F(Garage, UnaffordableOrPointlessRepairsChangeNothingAndTheCloseButtonLeaves) {
  Open([](Data::GameData& d, auto&) {
    d.SetMoney(100);
    Dent(*d.GetVehicleStatus(Fleet::Cars()[0].info->Id()));
  });
  int repaired = 0;
  selection->OnSelectedRepairedEvent.Add([&] { ++repaired; });
  EXPECT_FALSE(selection->TryRepairSelectedVehicleByCash());
  EXPECT_FALSE(selection->TryRepairSelectedVehicleByGold());
  EXPECT_EQ(repaired, 0);
  EXPECT_TRUE(StatusOf(0).VisualDamage().IsDamaged());
  // The screen opens even when nothing can be paid; the cash button is what shows the lack of
  // money.
  main->OnCustomiseButtonClick();
  EXPECT_FALSE(main->repairCanvas->cashRepairButton->Interactable());
  Tap(*main->repairCanvas->Object().Find("Panel/Close")->GetComponent<Button>());
  EXPECT_FALSE(main->repairCanvas->IsShown());
  EXPECT_EQ(controls->controlMode, ControlMode::Preview);

  // Body and wheels are cleared separately, and both must be clear before the car counts as sound.
  StatusOf(0).VisualDamage().ClearBodyDamage();
  StatusOf(0).VisualDamage().ClearWheelDamage();
  EXPECT_FALSE(selection->TryRepairSelectedVehicleFree());
  EXPECT_EQ(repaired, 0) << "a free repair of a sound car raises nothing";
}

// Takes the repair screen through another advert's error, a skipped advert and an error of its
// own. Only the last may close it.
TEST_F(Garage, TheRepairScreenAnswersOnlyItsOwnAdvertAndForbidsPauseOnlyWhileItPlays) {
  Open([](Data::GameData& d, auto&) { Dent(*d.GetVehicleStatus(Fleet::Cars()[0].info->Id())); });
  ads.SetReady(RepairCanvas::FREE_REPAIR_REWARD_ID, true);
  RepairCanvas* repair = main->repairCanvas;
  main->OnCustomiseButtonClick();
  // The failing advert has an id other than FREE_REPAIR_REWARD_ID, so the screen has to compare
  // ids before it reacts to an error.
  ads.SetShowError("video", "no fill");
  ads.Show("video");  // someone else's advert fails
  Frame(2);
  EXPECT_TRUE(repair->IsShown()) << "another screen's advert error leaves the repair screen alone";
  EXPECT_EQ(controls->controlMode, ControlMode::None);

  // Holding the show keeps the advert between its start and its finish, the only time when pausing
  // must be refused. The start itself arrives with a later frame, so pausing is still allowed
  // right after the call.
  ads.SetHoldShows(true);
  repair->ShowFreeRepairRewardAd();
  EXPECT_TRUE(GameManager::AllowPause()) << "nothing plays yet";
  Frame(2);
  EXPECT_FALSE(GameManager::AllowPause()) << "the advert plays";
  ads.FinishHeldShow(ShowResult::Skipped);
  Frame(2);
  EXPECT_TRUE(GameManager::AllowPause());
  EXPECT_TRUE(repair->IsShown()) << "a skipped advert repairs nothing and leaves the screen";
  EXPECT_TRUE(StatusOf(0).VisualDamage().IsDamaged());

  ads.SetHoldShows(false);
  ads.SetShowError(RepairCanvas::FREE_REPAIR_REWARD_ID, "no fill");
  repair->ShowFreeRepairRewardAd();
  Frame(2);
  EXPECT_FALSE(repair->IsShown()) << "its own advert's error closes it";
  EXPECT_EQ(controls->controlMode, ControlMode::Preview);
  EXPECT_TRUE(GameManager::AllowPause());
}

// Six counter tasks with one variant each: even ids pay 100 cash, odd ids 5 gold; targets of 4.
struct TaskBook {
  // Tasks point at variants and the manager points at tasks. A deque leaves its elements in place
  // when it grows at the end, where a vector could move them and leave those pointers dangling.
  std::deque<TaskVariant> variants;
  std::deque<Task> tasks;
  TaskManager manager;
  TaskBook() {
    for (int id = 1; id <= 6; ++id) {
      TaskVariant& v = variants.emplace_back();
      v.id = 1;
      v.description = "Task " + std::to_string(id);
      v.completionCount = 4;
      v.rewardType = id % 2 ? PayType::Gold : PayType::Cash;
      v.rewardValue = id % 2 ? 5 : 100;
      Task& t = tasks.emplace_back();
      t.id = id;
      t.variants = {&v};
      manager.tasks.push_back(&t);
    }
  }
};

// Three collections of 3 against a target of 4: the first gives 3 / 4 = 0.75, the second completes
// the task, the third must not touch it.
TEST_F(Garage, BankedCashCountsIntoItsTaskUnlessThatTaskIsComplete) {
  Open();
  TaskBook book;
  book.manager.LoadOrSelectTasks(*Data());
  Task* task = book.manager.GetActiveTask(0);
  main->cashFromLevelTask = task;
  GameManager::GlobalInfo()->lastLevelCollectedCash = 3;
  main->CollectLastLevelCash();
  EXPECT_EQ(task->Progress(), 0.75f);
  GameManager::GlobalInfo()->lastLevelCollectedCash = 3;
  main->CollectLastLevelCash();
  EXPECT_TRUE(task->Complete());
  // Remembered instead of assumed to be 1, as 3 + 3 goes past the target of 4.
  const float done = task->Progress();
  GameManager::GlobalInfo()->lastLevelCollectedCash = 3;
  main->CollectLastLevelCash();
  EXPECT_EQ(task->Progress(), done) << "a completed task gets nothing";
  // All three amounts reach the money, the one after completion too: 10000 + 9.
  EXPECT_EQ(Data()->Money(), 10009);
}

TEST_F(Garage, TheTaskPopupShowsThreeTasksAndCollectsCompletedOnesOnce) {
  Open();
  TaskBook book;
  book.manager.LoadOrSelectTasks(*Data());
  TaskPopupUI* popup = main->taskPopupUI;
  // The popup and the main screen each hold their own pointer to the manager; both must get the
  // same book, or the button and the rows would speak of different tasks.
  popup->taskManager = &book.manager;
  main->taskManager = &book.manager;
  Task* first = book.manager.GetActiveTask(0);
  Task* second = book.manager.GetActiveTask(1);
  // With targets of 4 this completes the first task, while the 3 below leaves the second at 75%
  // and not collectable.
  first->IncrementAmount(4);
  second->IncrementAmount(3);
  // The progress was changed behind the screen's back, so the button states are worked out again
  // before they are checked.
  main->CheckMainButtonStates();
  EXPECT_EQ(main->taskButton->CurrentMode(), ButtonSpriteMode::Mode::Highlight);
  Tap(*main->taskButton);
  ASSERT_TRUE(popup->IsShown());
  TaskDisplay* row = popup->taskDisplays[1];
  EXPECT_EQ(row->descriptionText->GetText(), second->GetActiveVariant()->Description());
  EXPECT_EQ(row->progressText->GetText(), "75%");
  EXPECT_FLOAT_EQ(row->progressBar->FillAmount(), 0.75f);
  EXPECT_EQ(row->rewardCountText->GetText(), "+" + std::to_string(second->GetActiveVariant()->RewardValue()));

  const int money = Data()->Money(), gold = Data()->Gold();
  // The test does not assume which of the six tasks was picked, so it reads the kind of reward,
  // and does so before collecting puts another task in the slot.
  const bool paysGold = first->GetActiveVariant()->RewardType() == PayType::Gold;
  Button* collect = popup->Object().Find("Panel/Collect")->GetComponent<Button>();
  EXPECT_TRUE(collect->Interactable());
  Tap(*collect);
  EXPECT_EQ(Data()->Money(), money + (paysGold ? 0 : 100));
  EXPECT_EQ(Data()->Gold(), gold + (paysGold ? 5 : 0));
  EXPECT_NE(book.manager.GetActiveTask(0), first) << "a fresh task in the collected slot";
  EXPECT_EQ(popup->taskDisplays[0]->progressText->GetText(), "0%") << "and the rows redrawn";
  popup->CollectTaskRewards();
  // Money and gold are added up so that one check covers either reward: the total has risen by 5
  // or 100 once, not twice.
  EXPECT_EQ(Data()->Money() + Data()->Gold(), money + gold + (paysGold ? 5 : 100)) << "nothing more to collect";
  EXPECT_FALSE(collect->Interactable()) << "and the button says so";
  input->Key(KeyCode::Escape, true);
  Frame();
  input->Key(KeyCode::Escape, false);
  Frame();
  EXPECT_FALSE(popup->IsShown()) << "the back key closes the popup";
  EXPECT_FALSE(GameManager::IsPaused()) << "and does not pause";
}

// Uses a world with no persistent scene, no cars and no main screen. Calls that would normally
// pick a car or read its status must come back with null, false or no effect.
TEST_F(Garage, AGarageWithoutCarsOrACarWithoutStatusOrDamageModelDoesNotCrash) {
  World bare;
  auto* o = bare.CreateObject("Garage");
  auto* unlock = o->AddComponent<UnlockManager>();
  auto* sel = o->AddComponent<VehicleSelection>();
  (void)unlock;
  bare.Frame(FRAME);
  EXPECT_EQ(sel->Selected(), nullptr);
  sel->NextVehicle();
  sel->SelectLastSelectedVehicle();
  EXPECT_FALSE(sel->TryRepairSelectedVehicleByCash());
  GarageVehicle* loose = bare.CreateObject("Loose")->AddComponent<GarageVehicle>();
  loose->UpdateSkin();  // no status, no damage model, no database
  EXPECT_FALSE(loose->Unlocked());
  EXPECT_EQ(loose->GetVisualSkin(), nullptr);
}

}  // namespace
}  // namespace Korvane
