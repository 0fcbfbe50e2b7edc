// Scene changes through the scene loader, the main menu's button, the way back to the garage, and a
// cycle of scenes that leaves nothing behind.
#include "tests/game/flow/RunLoopKit.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "game/fx/Rotator.h"
#include "game/fx/ScreenFade.h"
#include "game/laneobjects/Pickup.h"
#include "game/services/MainMenuManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane::RunLoopKit {
namespace {

using Management::SceneLoadManager;

// Notes the frame its first-enable hook ran and makes a copy of a template there.
class StartProbe : public Component {
 public:
  static inline const Template kCopy{"StartCopy", [](SceneObject&) {}};
  SceneObject* madeAtCreate = nullptr;
  SceneObject* madeAtStart = nullptr;
  // Copies are made in both hooks, at creation and at first enable, because each must find the
  // right scene without being told one.
  void OnCreate() override { madeAtCreate = GetWorld().Instantiate(kCopy); }
  void OnStart() override { madeAtStart = GetWorld().Instantiate(kCopy); }
};

class SceneFlow : public RunLoop {
 protected:
  void SetUp() override {
    RunLoop::SetUp();
    world->RegisterScene(1, "Menu", [this](World& w, Scene&) {
      SceneObject* o = w.CreateObject("Menu");
      o->AddComponent<TouchReceiver>();
      menu = o->AddComponent<Management::MainMenuManager>();
    });
    world->RegisterScene(2, "Garage", [this](World& w, Scene&) {
      garageProbe = w.CreateObject("Garage")->AddComponent<StartProbe>();
    });
    // The sink holds this fixture, so TearDown takes it out again. The text is copied, as a
    // string_view need not outlive the call.
    Log::SetSink([this](Log::Level level, std::string_view text) {
      if (level == Log::Level::Warning) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    RunLoop::TearDown();
  }
  SceneLoadManager& Loader() { return *Management::GameManager::SceneLoadManager(); }
  bool RunUntilIdle(int maxFrames = 600) {
    return RunUntil([this] { return !Loader().Loading(); }, maxFrames);
  }
  // An int so that the flags can be added: with the persistent scene and the menu loaded, the four
  // sum to 2.
  int Loaded(int index) const { return world->IsSceneLoaded(index) ? 1 : 0; }

  Management::MainMenuManager* menu = nullptr;
  // Points into the garage scene and dangles once that scene is unloaded, so it has to be cleared
  // before then.
  StartProbe* garageProbe = nullptr;
  std::vector<std::string> warnings;
};

// Requests are refused for three reasons: a change is running, the scene is already loaded, or a
// fade is running. The garage is asked for twice once loaded, to show that the warning comes with
// each request and not just the first time.
TEST_F(SceneFlow, RequestsAreRefusedWhileLoadingOrFadingAndWarnedWhenTheSceneIsLoaded) {
  ASSERT_TRUE(Loader().LoadGarageScene());
  EXPECT_TRUE(Loader().Loading());
  EXPECT_FALSE(Loader().LoadGameScene()) << "a change runs";
  EXPECT_FALSE(Loader().LoadMainMenuScene());
  EXPECT_TRUE(warnings.empty()) << "dropped silently";
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Loaded(2), 1);

  EXPECT_FALSE(Loader().LoadGarageScene());
  EXPECT_FALSE(Loader().LoadGarageScene());
  ASSERT_EQ(warnings.size(), 2u) << "one warning per request";
  EXPECT_EQ(warnings[0], SceneLoadManager::ALREADY_LOADED);

  // A fade someone else runs (a retry's) holds the loader off too.
  Loader().ScreenFade()->StartRoutine(Loader().ScreenFade()->Fade(FadeMode::Out, 1.f, false));
  // Gives the routine a frame, so the fade is under way when the loader is asked.
  Frame();
  ASSERT_TRUE(Loader().ScreenFade()->Fading());
  EXPECT_FALSE(Loader().LoadGameScene());
  EXPECT_FALSE(Loader().Loading());
  EXPECT_EQ(Loader().LoadCount(2), 1);
  EXPECT_EQ(Loader().LoadCount(3), 0);
}

// Steps the change by hand instead of using RunUntilIdle, to catch states that exist for a few
// frames in the middle. Both flags are sticky: one frame with garage and game loaded together
// fails the test, and one frame with the load canvas shown satisfies it.
TEST_F(SceneFlow, GarageToGameUnloadsFirstBendsWarmsAndWaitsTenFramesBeforeLoadingEnds) {
  ASSERT_TRUE(Loader().LoadGarageScene());
  ASSERT_TRUE(RunUntilIdle());
  TestLevel t;
  Management::SelectFirstLevel({&t.level});
  ASSERT_TRUE(Loader().LoadGameScene());
  bool bothLoaded = false, canvasShown = false;
  int64_t loadedAt = -1;
  while (Loader().Loading() && Time::FrameCount() < 2000) {
    Frame();
    bothLoaded |= Loaded(2) && Loaded(3);
    canvasShown |= Loader().sceneLoadCanvas->IsShown();
    if (loadedAt < 0 && Loaded(3)) loadedAt = Time::FrameCount();
    EXPECT_EQ(Loaded(0), 1) << "the persistent scene stays";
  }
  // Must hold before the subtraction below: with loadedAt still -1, the difference would pass the
  // ten-frame check although the game scene had not arrived.
  ASSERT_GE(loadedAt, 0);
  EXPECT_FALSE(bothLoaded) << "the garage is gone before the game scene arrives";
  EXPECT_TRUE(canvasShown);
  EXPECT_GE(Time::FrameCount() - loadedAt, SceneLoadManager::WARM_UP_FRAMES) << "ten frames after the warm-up";
  EXPECT_TRUE(Shader::IsKeywordEnabled("WORLD_BEND_ON"));
  EXPECT_FALSE(Shader::IsKeywordEnabled("WORLD_BEND_OFF"));
  EXPECT_TRUE(Loader().gameSceneVariants.IsWarmedUp());
  EXPECT_FALSE(Loader().sceneLoadCanvas->IsShown());
  EXPECT_EQ(Loader().loadingIcon->Object().LocalRotation(), Math::Identity()) << "the spin is reset";
  EXPECT_EQ(world->ActiveScene(), world->GetSceneByBuildIndex(3));
  EXPECT_FALSE(Loader().ScreenFade()->Fading());
  // The run spawns its player only once loading has ended.
  ASSERT_TRUE(RunUntil([this] { return manager->Player() && manager->Player()->IsActive(); }));

  // And back to the menu: no bend, the game scene gone, scene 0 still there.
  ASSERT_TRUE(Loader().LoadMainMenuScene());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Loaded(0) + Loaded(1) + Loaded(2) + Loaded(3), 2);
  EXPECT_TRUE(Shader::IsKeywordEnabled("WORLD_BEND_OFF"));
}

// The menu may switch its touches off when the loader accepts the change, but not before it knows.
// Switching them off on a refused press would leave a menu that no longer reacts.
TEST_F(SceneFlow, TheMenuButtonPressedTwiceStartsOneChangeAndARefusedPressLeavesTheMenuWorking) {
  ASSERT_TRUE(Loader().LoadMainMenuScene());
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->graphicRaycaster, nullptr);

  // A fade still running drops the request: the menu keeps its touches.
  Loader().ScreenFade()->StartRoutine(Loader().ScreenFade()->Fade(FadeMode::In, 1.f, true));
  Frame();
  EXPECT_FALSE(menu->LoadGarageScene());
  EXPECT_TRUE(menu->graphicRaycaster->Enabled());
  ASSERT_TRUE(RunUntil([this] { return !Loader().ScreenFade()->Fading(); }));

  EXPECT_TRUE(menu->LoadGarageScene());
  EXPECT_FALSE(menu->graphicRaycaster->Enabled());
  EXPECT_FALSE(menu->LoadGarageScene());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Loader().LoadCount(2), 1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SceneFlow, CopiesMadeByALoadingScenesHooksBelongToThatScene) {
  ASSERT_TRUE(Loader().LoadGarageScene());
  ASSERT_TRUE(RunUntil([this] { return garageProbe && garageProbe->madeAtStart; }));
  Scene* garage = world->GetSceneByBuildIndex(2);
  EXPECT_EQ(garageProbe->madeAtCreate->GetScene(), garage);
  EXPECT_EQ(garageProbe->madeAtStart->GetScene(), garage);
  ASSERT_TRUE(RunUntilIdle());
  garageProbe = nullptr;
  ASSERT_TRUE(Loader().LoadMainMenuScene());
  ASSERT_TRUE(RunUntilIdle());
  int copies = 0;
  // Scene 0 stays loaded through the changes, so a copy put there by mistake would outlive the
  // garage and be found here.
  for (SceneObject* o : world->GetSceneByBuildIndex(0)->RootObjects()) copies += o->Name() == "StartCopy" ? 1 : 0;
  EXPECT_EQ(copies, 0) << "nothing of the garage outlives it";
}

// The carried totals add up over attempts. The dropped request carries nothing; the retry moves 40
// cash and 3 gold; the accepted return adds the new attempt's 7, giving 47, while the gold stays 3
// because the new attempt has none. A second call, while the change runs, must not add the 7
// again.
TEST_F(SceneFlow, BackToGarageCarriesTheMoneyOnlyWhenTheLoaderTakesTheRequest) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  manager->attemptCash = 40;
  manager->attemptGold = 3;
  Loader().ScreenFade()->StartRoutine(Loader().ScreenFade()->Fade(FadeMode::In, 1.f, true));
  Frame();
  EXPECT_FALSE(manager->BackToGarage()) << "dropped while a fade runs";
  EXPECT_EQ(Info()->lastLevelCollectedCash, 0);
  ASSERT_TRUE(RunUntil([this] { return !Loader().ScreenFade()->Fading(); }));

  manager->RetryLevel();
  EXPECT_FALSE(manager->BackToGarage()) << "a retry carries this attempt itself";
  ASSERT_TRUE(RunUntilDriving());
  EXPECT_EQ(Info()->lastLevelCollectedCash, 40);

  manager->attemptCash = 7;
  // The retry's own fade can still be running when the car is already driving, and it would hold
  // the loader off.
  ASSERT_TRUE(RunUntil([this] { return !Loader().ScreenFade()->Fading(); }));
  EXPECT_TRUE(manager->BackToGarage());
  EXPECT_FALSE(manager->BackToGarage());
  EXPECT_EQ(Info()->lastLevelCollectedCash, 47);
  EXPECT_EQ(Info()->lastLevelCollectedGold, 3);
  // Its scene is about to be unloaded, so the pointer is cleared before the manager is destroyed.
  manager = nullptr;
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Loaded(2), 1);
  EXPECT_EQ(Loaded(3), 0);
}

// The first garage gives the baseline and the next two must match it exactly, so a single
// subscriber or component left behind by a game scene would show up.
TEST_F(SceneFlow, GarageGameCyclesLeaveTheObjectAndSubscriberCountsAsTheyWere) {
  TestLevel t;
  Management::SelectFirstLevel({&t.level});
  // The order matters: index 1, the subscribers to the crash event, is read again in the loop.
  auto counts = [this] {
    return std::vector<size_t>{world->ComponentCount(),
                               static_cast<size_t>(RoadVehicle::OnRoadVehicleCrashedEvent().Count()),
                               static_cast<size_t>(ValuablePickup::OnValuablePickedUpEvent().Count()),
                               static_cast<size_t>(Management::GameManager::OnPlayPauseEvent().Count()),
                               static_cast<size_t>(Loader().ScreenFade()->OnCompleteFadeInEvent.Count())};
  };
  std::vector<std::vector<size_t>> seen;
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(Loader().LoadGarageScene());
    ASSERT_TRUE(RunUntilIdle());
    Frame();
    seen.push_back(counts());
    ASSERT_TRUE(Loader().LoadGameScene());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(RoadVehicle::OnRoadVehicleCrashedEvent().Count(), seen[0][1] + 1) << "the run loop listens while it runs";
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

}  // namespace
}  // namespace Korvane::RunLoopKit
