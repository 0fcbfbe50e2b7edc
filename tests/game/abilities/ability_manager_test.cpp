// The ability framework: which ability is current after each pickup, tap and crash, what the display
// shows, and that a late finish of a replaced or stopped ability touches nothing of the current one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AbilityTestKit.h"
#include "engine/core/AllocationCounter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/AbilityUI.h"
#include "game/core/TemplateRegistry.h"
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "game/level/Level.h"

namespace Korvane {
namespace {

using AbilityTest::AbilityWorld;

// Spends its use as the real ones do: time per frame, or a use per tap; counts what it is told.
class ProbeAbility : public Ability {
 public:
  // Decides how the ability starts. The fixture's templates set it to true for the shield, which
  // runs from the pickup on, and to false for the launcher, which waits for a tap.
  bool passive = true;
  int runs = 0, triggers = 0, targetUpdates = 0;
  bool Passive() const override { return passive; }
  // A coroutine that takes one turn of its loop per frame until its use is spent or a stop is
  // requested. A stop is noticed when the routine next resumes, so a replaced ability finishes
  // after its successor has already become current.
  Routine Run() override {
    ++runs;
    OnStarted();
    while (!stopRequested) {
      if (pickupInfo->UseType() == UseType::Time) {
        // Clamped at zero so that the test below ends the run. The subtraction comes before the
        // first wait, so the starting turn already costs one frame of time.
        useTime = std::max(0.f, useTime - Time::DeltaTime());
        if (useTime <= 0) break;
      } else if (useCount <= 0) {
        // The last use is spent in OnAbilityTrigger, outside this loop, so a counted ability ends
        // at the loop's next turn and not within the tap itself.
        break;
      }
      co_await NextFrame();
    }
    // Reached by a stop as well as by running out. The late finish that the manager has to
    // tolerate from a stopped ability comes from here.
    OnFinished();
  }
  void OnAbilityTrigger() override {
    ++triggers;
    // The guard keeps the count from going below zero when a tap arrives after the last use but
    // before the loop has ended.
    if (useCount > 0) --useCount;
  }
  void UpdateAbilityTargets() override { ++targetUpdates; }
};

// Fills in both amounts, though the ability draws on one of them: the timed infos pass a count of
// 0 and the counted one a time of 0.
AbilityPickupInfo MakeInfo(const char* name, UseType type, float time, int count, PickupSpawnPoint point) {
  AbilityPickupInfo info;
  info.name = name;
  info.useType = type;
  info.time = time;
  info.count = count;
  info.spawnPoint = point;
  info.abilityIcon = std::make_shared<Sprite>();  // any picture, told apart by identity
  return info;
}

// A function-local static keeps one address for the whole program. The templates and the pickups
// hold on to that address, so a record made anew per test would leave them dangling.
const AbilityPickupInfo& ShieldInfo() {
  static const AbilityPickupInfo info = MakeInfo("Shield", UseType::Time, 5.f, 0, PickupSpawnPoint::Centre);
  return info;
}
const AbilityPickupInfo& LauncherInfo() {
  static const AbilityPickupInfo info = MakeInfo("Launcher", UseType::Count, 0.f, 3, PickupSpawnPoint::Top);
  return info;
}
const AbilityPickupInfo& StrayInfo() {  // a pickup the level has no ability for
  static const AbilityPickupInfo info = MakeInfo("Stray", UseType::Time, 5.f, 0, PickupSpawnPoint::Top);
  return info;
}

// SetUp asks for the same names again in every test. A name that is already registered is returned
// as it is, and info and passive are then ignored, so a different set-up needs a different name.
const Template* ProbeTemplate(const char* name, const AbilityPickupInfo& info, bool passive) {
  if (const Template* t = TemplateRegistry::Find(name)) return t;
  // The builder runs later, once per object made. It holds info by reference, so info must outlive
  // the template, while the flag is copied.
  return TemplateRegistry::Register(name, [&info, passive](SceneObject& root) {
    auto* a = root.AddComponent<ProbeAbility>();
    a->pickupInfo = &info;
    a->passive = passive;
  });
}

// Gives every test a car, a level with two kinds of ability, a display and one pickup of each
// kind. The members are public because the table's lambdas reach them from outside the class.
class Abilities : public AbilityWorld {
 public:
  void SetUp() override {
    AbilityWorld::SetUp();
    shieldRecord.playerAbilityTemplate = ProbeTemplate("AbilityTest.Shield", ShieldInfo(), true);
    launcherRecord.playerAbilityTemplate = ProbeTemplate("AbilityTest.Launcher", LauncherInfo(), false);
    // The shield is listed twice on purpose: the manager must still make one ability for it, so
    // three entries give two abilities.
    level.abilities = {&shieldRecord, &launcherRecord, &shieldRecord};
    level.abilitySpawnChance = 0.5f;
    level.Initialize();
    ui = AbilityUI::Build(*world);
    manager = world->CreateObject("Level")->AddComponent<AbilityManager>();
    manager->abilityUI = ui;
    Frame();
    manager->Initialize(&level);
    // An ASSERT because the next two lines index the list. The abilities stand in the order of
    // their first entry in the level, shield before launcher.
    ASSERT_EQ(manager->Abilities().size(), 2u) << "one per kind, each template once";
    // The cast is unchecked. It holds because both templates add a ProbeAbility.
    shield = static_cast<ProbeAbility*>(manager->Abilities()[0]);
    launcher = static_cast<ProbeAbility*>(manager->Abilities()[1]);
    // The order here must match the enum below the class, whose values serve as indices into
    // pickups.
    for (const AbilityPickupInfo* info : {&ShieldInfo(), &LauncherInfo(), &StrayInfo()}) {
      auto* pickup = world->CreateObject("Pickup")->AddComponent<AbilityPickup>();
      pickup->info = info;
      pickups.push_back(pickup);
    }
  }

  // Hands the pickup straight to the manager, so no test has to drive the car into one.
  void Pick(int kind) { manager->SetAbility(pickups[static_cast<size_t>(kind)], player); }
  // Parked takes both conditions: off the car, and exactly at the parking position. An ability
  // that was moved away but still hung on the car would fail.
  bool Parked(const Ability* a) const {
    return a->Object().Parent() == nullptr && a->Object().Position() == Ability::PARK_POSITION;
  }
  std::string CountText() const { return ui->useCountText->GetText(); }
  float Gauge() const { return ui->useGaugeImage->FillAmount(); }

  Level level;
  AbilityPickupSpawnInfo shieldRecord, launcherRecord;
  AbilityUI* ui = nullptr;
  AbilityManager* manager = nullptr;
  ProbeAbility* shield = nullptr;
  ProbeAbility* launcher = nullptr;
  std::vector<AbilityPickup*> pickups;
};

// Indices for Pick, in the order in which SetUp fills pickups.
enum { SHIELD = 0, LAUNCHER = 1, STRAY = 2 };

TEST_F(Abilities, MadeAtTheStartParkedAndNoneForALevelWithoutAbilities) {
  EXPECT_TRUE(Parked(shield));
  EXPECT_TRUE(Parked(launcher));
  EXPECT_FALSE(shield->IsReady());
  // The car's mount points already hold room for them: the first pickups of a run allocate nothing.
  const long long allocations = AllocationCounter::Count();
  // The second pickup also replaces the first, so the count below covers attaching, replacing and
  // starting a passive ability.
  Pick(LAUNCHER);
  Pick(SHIELD);
  EXPECT_EQ(AllocationCounter::Count() - allocations, 0);
  EXPECT_EQ(shield->Object().Parent(), AbilityManager::GetTransformFromSpawnPoint(player, PickupSpawnPoint::Centre));
  // A level without ability records must leave its manager with an empty list and must not fail.
  Level none;
  none.Initialize();
  auto* other = world->CreateObject("Other")->AddComponent<AbilityManager>();
  other->Initialize(&none);
  EXPECT_TRUE(other->Abilities().empty());
}

// One row of the table. The two functions take the fixture as an argument because a lambda in the
// table is no member of it. Act may hold checks of its own for states that are gone by the end.
struct Case {
  const char* name;
  std::function<void(Abilities&)> act;
  std::function<void(Abilities&)> check;
};

// Adds the parameter to the existing fixture, so the plain TEST_F above and the table share one
// set-up.
class AbilityCases : public Abilities, public ::testing::WithParamInterface<Case> {};

TEST_P(AbilityCases, LeaveTheManagerTheAbilitiesAndTheDisplayAsExpected) {
  GetParam().act(*this);
  GetParam().check(*this);
}

// Each row's name becomes part of a test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AbilityCases,
    ::testing::Values(Case{"passive_starts_on_pickup_on_its_spot", [](Abilities& t) { t.Pick(SHIELD); },
                           [](Abilities& t) {
                             // No frame has passed since the pickup, so these checks show that a
                             // passive ability starts within SetAbility itself.
                             EXPECT_EQ(t.manager->Target(), t.shield);
                             EXPECT_TRUE(t.shield->Running());
                             EXPECT_EQ(t.shield->Object().Parent(), &t.player->Object()) << "Centre: the car itself";
                             EXPECT_EQ(t.shield->runs, 1);
                             EXPECT_TRUE(t.ui->IsShown());
                             EXPECT_EQ(t.ui->Target(), t.shield);
                           }},
                      Case{"tapped_ability_waits_for_the_tap",
                           [](Abilities& t) {
                             t.Pick(LAUNCHER);
                             // Three frames without a tap show that the launcher does not start by
                             // itself and loses none of its three uses.
                             t.Frame(3);
                           },
                           [](Abilities& t) {
                             EXPECT_TRUE(t.launcher->IsReady());
                             EXPECT_FALSE(t.launcher->Running());
                             EXPECT_EQ(t.launcher->Object().Parent(), t.player->AbilitySpawnPointTop());
                             EXPECT_EQ(t.CountText(), "3");
                             // One tap both starts the ability and spends a use, taking the count
                             // from 3 to 2.
                             EXPECT_TRUE(t.manager->TryActivateReadyAbility());
                             EXPECT_TRUE(t.launcher->Running());
                             EXPECT_EQ(t.launcher->triggers, 1);
                             // The display follows at the next frame. With 2 of 3 uses left the
                             // gauge stands at two thirds.
                             t.Frame();
                             EXPECT_EQ(t.CountText(), "2");
                             EXPECT_FLOAT_EQ(t.Gauge(), 2.f / 3.f);
                           }},
                      Case{"same_ability_again_tops_it_up_without_restarting",
                           [](Abilities& t) {
                             t.Pick(SHIELD);
                             // Leaves about 3 of the 5 seconds. The second pickup sets the time
                             // back to 5 and does not add up to 8, and the one frame after it
                             // takes 1/60 off, which gives the value checked below.
                             t.Seconds(2.f);
                             t.ui->iconImage->SetSprite(nullptr);  // a restarted display would set it again
                             t.Pick(SHIELD);
                             t.Frame();
                           },
                           [](Abilities& t) {
                             EXPECT_NEAR(t.shield->UseTime(), 5.f - 1.f / 60.f, 1e-4f);
                             EXPECT_EQ(t.shield->runs, 1);
                             EXPECT_EQ(t.ui->iconImage->GetSprite(), nullptr);
                           }},
                      Case{"another_ability_stops_the_running_one_which_then_leaves_the_new_one_alone",
                           [](Abilities& t) {
                             t.Pick(SHIELD);
                             t.Frame(10);
                             t.Pick(LAUNCHER);
                             // The routine has not resumed yet, so the stop is so far only a
                             // request, while the object must already be off the car.
                             EXPECT_TRUE(t.shield->StopRequested());
                             EXPECT_TRUE(t.Parked(t.shield)) << "hidden at once";
                             t.Frame(2);  // the shield's late finish
                           },
                           [](Abilities& t) {
                             EXPECT_FALSE(t.shield->Running());
                             EXPECT_TRUE(t.Parked(t.shield));
                             // A finish that cleared whatever is current, without checking that it
                             // is still the target, would park the launcher and empty the display
                             // here.
                             EXPECT_EQ(t.manager->Target(), t.launcher);
                             EXPECT_FALSE(t.Parked(t.launcher));
                             EXPECT_TRUE(t.ui->IsShown());
                             EXPECT_EQ(t.ui->Target(), t.launcher);
                           }},
                      Case{"crash_stops_and_hides_everything_and_the_late_finish_changes_nothing",
                           [](Abilities& t) {
                             t.Pick(SHIELD);
                             t.Frame(5);
                             // Stands for the crash. The two frames after it let the stopped
                             // routine reach its finish.
                             t.manager->StopAbility();
                             t.Frame(2);
                             // Picked after the stop, so an unknown pickup must neither bring the
                             // shield back nor set a new target.
                             t.Pick(STRAY);  // the level has no ability for it
                           },
                           [](Abilities& t) {
                             EXPECT_EQ(t.manager->Target(), nullptr);
                             EXPECT_FALSE(t.shield->Running());
                             EXPECT_TRUE(t.Parked(t.shield));
                             EXPECT_FALSE(t.ui->IsShown());
                             EXPECT_FALSE(t.manager->TryActivateReadyAbility());
                           }},
                      Case{"time_runs_out_the_ability_is_hidden_and_the_display_cleared",
                           [](Abilities& t) {
                             t.Pick(SHIELD);
                             // Half of the 5 seconds. The gauge's tolerance of 0.01 is 0.05
                             // seconds, or three frames. The count reads 0 because a timed ability
                             // has no uses.
                             t.Seconds(2.5f);
                             EXPECT_EQ(t.CountText(), "0");
                             EXPECT_NEAR(t.Gauge(), 0.5f, 0.01f);
                             // Comes to 5.1 seconds in all, which leaves a few frames for rounding
                             // and for the finish itself.
                             t.Seconds(2.6f);
                           },
                           [](Abilities& t) {
                             EXPECT_FALSE(t.shield->IsReady());
                             EXPECT_TRUE(t.Parked(t.shield));
                             EXPECT_FALSE(t.ui->IsShown());
                             EXPECT_EQ(t.manager->Target(), t.shield) << "the reference itself stays";
                             EXPECT_FALSE(t.manager->TryActivateReadyAbility()) << "a finished ability is not ready";
                           }},
                      Case{"new_targets_reach_only_a_running_ability",
                           [](Abilities& t) {
                             // Three calls in three states: no ability picked, one picked but
                             // still waiting, and one running. The last alone may reach the
                             // ability, hence the single update checked below.
                             t.manager->TryUpdateAbilityTargets();
                             t.Pick(LAUNCHER);
                             t.manager->TryUpdateAbilityTargets();
                             t.manager->TryActivateReadyAbility();
                             t.manager->TryUpdateAbilityTargets();
                           },
                           [](Abilities& t) { EXPECT_EQ(t.launcher->targetUpdates, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane
