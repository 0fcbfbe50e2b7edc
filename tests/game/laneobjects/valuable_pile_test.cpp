// The pile that shows the saved money or gold, one object per hundred cash or per gold piece,
// stepping one object per interval towards a new amount.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/laneobjects/ValuablePile.h"
#include "game/savedata/GameData.h"
#include "game/services/GameManager.h"

namespace Korvane {
namespace {

// Drives the pile through a small world with fixed frames and compares the visible objects as a
// string. The amounts live in the fixture's GameData, and the pile reacts to its changes. An
// amount set before Make decides the first picture; later changes go through Money or Gold, which
// queue them on the Bank component to run within the next frame. Eight frames then make one step.
constexpr float FRAME = 0.125f;  // exact in binary; with the interval of 1 s, a step every 8 frames
constexpr int STEP_FRAMES = 8;

// Applies a change of the saved amount inside the next frame's updates, as the garage does.
class Bank : public Component {
 public:
  std::function<void()> pending;
  void OnUpdate() override {
    // The pending change is cleared before it runs, so it is applied once, and a change queued
    // from inside it would survive.
    if (pending) std::exchange(pending, nullptr)();
  }
};

class Pile : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Management::GameManager::Reset();
    bank = world.CreateObject("bank")->AddComponent<Bank>();
  }
  // Only queues the change, so it needs a frame to take effect, and a second call before that
  // frame replaces the first.
  void Money(int value) { bank->pending = [this, value] { data.SetMoney(value); }; }
  void Gold(int value) { bank->pending = [this, value] { data.SetGold(value); }; }
  void TearDown() override { Management::GameManager::Reset(); }

  ValuablePile& Make(PayType type, int objects) {
    SceneObject* root = world.CreateObject("pile");
    auto* pile = root->AddComponent<ValuablePile>();
    pile->pileType = type;
    for (int i = 0; i < objects; ++i) {
      SceneObject* o = world.CreateObject("object" + std::to_string(i), root);
      o->SetActive(false);
      pile->valuableObjects.push_back(o);
    }
    // Comes last, once the type, the objects and the saved amount are in place, because it picks
    // the objects to show at once.
    pile->Initialize(data);
    return *pile;
  }
  static std::string Shown(const ValuablePile& p) {
    std::string s;
    for (SceneObject* o : p.valuableObjects) s += o->ActiveSelf() ? '#' : '.';
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(FRAME);
  }

  Data::GameData data;  // outlives the world, whose piles unsubscribe from it as they go
  World world;
  Bank* bank = nullptr;
};

struct SetupCase {
  PayType type;
  int amount;
  const char* shown;
};

class PileSetup : public Pile, public ::testing::WithParamInterface<SetupCase> {};

// Shares are rounded down: 250 cash at 100 each shows two objects and 99 shows none, while 100000
// is capped by the four objects there are.
TEST_P(PileSetup, ShowsOneObjectPerWholeShareOfTheSavedAmount) {
  const SetupCase& c = GetParam();
  if (c.type == PayType::Cash) data.SetMoney(c.amount);
  else data.SetGold(c.amount);
  ValuablePile& p = Make(c.type, 4);
  EXPECT_EQ(Shown(p), c.shown);
  EXPECT_EQ(p.ValuePerObject(), c.type == PayType::Cash ? 100 : 1);
  EXPECT_FALSE(p.Stepping());
}

INSTANTIATE_TEST_SUITE_P(Cases, PileSetup,
                         ::testing::Values(SetupCase{PayType::Cash, 250, "##.."}, SetupCase{PayType::Cash, 99, "...."},
                                           SetupCase{PayType::Cash, 100000, "####"},
                                           SetupCase{PayType::Gold, 3, "###."}, SetupCase{PayType::Gold, 0, "...."}));

TEST_F(Pile, RisingShowsOneObjectPerIntervalAndFallingHidesThemBackToTheTarget) {
  data.SetMoney(200);
  ValuablePile& p = Make(PayType::Cash, 8);
  ASSERT_EQ(Shown(p), "##......");
  Money(500);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Frames(STEP_FRAMES);
    // The fourth window covers a full interval after the target is reached, and shows that the
    // pile stays at five.
    seen.push_back(Shown(p));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"###.....", "####....", "#####...", "#####..."}));
  EXPECT_FALSE(p.Stepping());

  // Five are shown, so the index stands at 5, an object still hidden. The steps go 5, 4, 3, and
  // then 2 one frame later.
  Money(200);
  Frames(STEP_FRAMES);
  EXPECT_EQ(Shown(p), "#####...") << "the first interval is spent on the hidden object at the index";
  Frames(STEP_FRAMES);
  EXPECT_EQ(Shown(p), "####....");
  Frames(STEP_FRAMES);
  EXPECT_EQ(Shown(p), "###.....");
  Frames(1);
  EXPECT_EQ(Shown(p), "##......") << "the object at the target goes in the frame after";
  EXPECT_FALSE(p.Stepping());
}

TEST_F(Pile, AChangeWhileSteppingOnlyMovesTheTarget) {
  data.SetMoney(0);
  ValuablePile& p = Make(PayType::Cash, 6);
  Money(600);
  Frames(STEP_FRAMES);
  EXPECT_EQ(Shown(p), "#.....");
  EXPECT_TRUE(p.Stepping());
  Money(250);
  Frames(1);
  EXPECT_EQ(p.TargetIndex(), 2);
  // With the frame above this completes the second interval: 1 + 7 = 8.
  Frames(STEP_FRAMES - 1);
  EXPECT_EQ(Shown(p), "##....");
  Frames(STEP_FRAMES);
  EXPECT_EQ(Shown(p), "##....") << "the running routine stopped at the new target";
  EXPECT_FALSE(p.Stepping());
}

TEST_F(Pile, AFullPileKeepsItsLastObjectAndTheOtherCurrencyIsIgnored) {
  data.SetGold(2);
  ValuablePile& p = Make(PayType::Gold, 3);
  Money(5000);
  Frames(1);
  EXPECT_FALSE(p.Stepping()) << "a gold pile does not follow money";
  Gold(50);
  // 50 gold is far more than three objects can show, so the index stops at 3.
  Frames(3 * STEP_FRAMES);
  EXPECT_EQ(Shown(p), "###");
  EXPECT_EQ(p.Index(), 3);
}

}  // namespace
}  // namespace Korvane
