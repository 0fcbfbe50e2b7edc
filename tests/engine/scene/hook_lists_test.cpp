// The per-frame walks go over lists of live components with the hook: they must call exactly what a
// walk over every component would, in creation order, while hooks enable, disable and create others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

std::vector<std::string> calls;

class Ticker : public Component {
 public:
  std::string tag;
  std::vector<Component*> enableOnUpdate, disableOnUpdate;
  SceneObject* makeOnUpdate = nullptr;
  std::function<void()> onUpdate;  // anything else the hook does to the world
  void OnStart() override { calls.push_back(tag + ".start"); }
  void OnUpdate() override {
    calls.push_back(tag + ".update");
    for (Component* c : enableOnUpdate) c->SetEnabled(true);
    for (Component* c : disableOnUpdate) c->SetEnabled(false);
    enableOnUpdate.clear();
    disableOnUpdate.clear();
    if (makeOnUpdate) {
      makeOnUpdate->AddComponent<Ticker>()->tag = "new";
      makeOnUpdate = nullptr;
    }
    if (onUpdate) {
      auto work = std::move(onUpdate);
      onUpdate = nullptr;
      work();
    }
  }
};

// Has none of the per-frame hooks.
class Quiet : public Component {};

class HookLists : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    calls.clear();
  }
  Ticker* Make(const std::string& tag, bool enabled = true) {
    auto* t = world.CreateObject(tag)->AddComponent<Ticker>();
    t->tag = tag;
    t->SetEnabled(enabled);
    return t;
  }
  World world;
};

TEST_F(HookLists, ChangesDuringAWalkCountAsTheyWouldOverEveryComponent) {
  Ticker* early = Make("early", false);
  Ticker* a = Make("a");
  Ticker* b = Make("b");
  Ticker* late = Make("late", false);
  world.Frame(1.f / 60.f);
  calls.clear();

  // Enabled behind the walk: next frame. Enabled ahead: this frame. Disabled ahead: skipped.
  // Made during the walk: next frame, started first.
  a->enableOnUpdate = {early, late};
  a->disableOnUpdate = {b};
  a->makeOnUpdate = &a->Object();
  world.Frame(1.f / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "late.start", "late.update"}));

  calls.clear();
  world.Frame(1.f / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early.start", "new.start", "early.update", "a.update", "late.update",
                                             "new.update"}));
}

TEST_F(HookLists, ParkedDisabledAndHooklessComponentsLeaveTheWalks) {
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 20; ++i) tickers.push_back(Make("t" + std::to_string(i)));
  world.CreateObject("quiet")->AddComponent<Quiet>();
  world.Frame(1.f / 60.f);
  // Tickers lack the fixed-step and after-update hooks; the quiet one lacks all three.
  EXPECT_EQ(world.HookListSize(World::HOOK_UPDATE), 20u);
  EXPECT_EQ(world.HookListSize(World::HOOK_LATE_UPDATE), 0u);

  for (int i = 0; i < 15; ++i) tickers[static_cast<size_t>(i)]->Object().SetActive(false);  // parked
  tickers[15]->SetEnabled(false);
  world.Frame(1.f / 60.f);
  EXPECT_EQ(world.HookListSize(World::HOOK_UPDATE), 4u);

  // Back from the pool: called again, in creation order.
  tickers[3]->Object().SetActive(true);
  tickers[0]->Object().SetActive(true);
  calls.clear();
  world.Frame(1.f / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"t0.update", "t3.update", "t16.update", "t17.update", "t18.update",
                                             "t19.update"}));

  // Destroyed components leave every list before they are freed.
  world.Destroy(&tickers[16]->Object());
  world.Frame(1.f / 60.f);
  EXPECT_EQ(world.HookListSize(World::HOOK_UPDATE), 5u);
}

// A hook that loads a scene of thousands of components (the lists grow past what they hold), destroys
// objects walked before and after it and parks and brings back another, all in one walk: every
// listed pointer stays valid, the destroyed ones are never called again, the new ones start next frame.
TEST_F(HookLists, ListsGrowAndShrinkSafelyWhileTheyAreWalked) {
  world.RegisterScene(1, "Crowd", [](World& w, Scene&) {
    for (int i = 0; i < 5000; ++i) w.CreateObject("crowd")->AddComponent<Ticker>()->tag = "crowd";
  });
  Ticker* before = Make("before");
  Ticker* loader = Make("loader");
  Ticker* after = Make("after");
  Ticker* blink = Make("blink");
  world.Frame(1.f / 60.f);
  loader->onUpdate = [&] {
    world.Destroy(&before->Object());
    world.Destroy(&after->Object());
    blink->Object().SetActive(false);
    world.LoadSceneNow(1);
    blink->Object().SetActive(true);
  };
  calls.clear();
  world.Frame(1.f / 60.f);
  // Destruction waits for the end of the frame; the crowd was made during the walk.
  EXPECT_EQ(calls, (std::vector<std::string>{"before.update", "loader.update", "after.update", "blink.update"}));
  EXPECT_EQ(world.HookListSize(World::HOOK_UPDATE), 5002u);

  calls.clear();
  world.Frame(1.f / 60.f);
  ASSERT_EQ(calls.size(), 5000u + 5000u + 2u);
  EXPECT_EQ(calls[0], "crowd.start");
  EXPECT_EQ(calls[5000], "loader.update");
  EXPECT_EQ(calls[5001], "blink.update");
  EXPECT_EQ(calls[5002], "crowd.update");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "before.update"), 0);
}

}  // namespace
}  // namespace Korvane
