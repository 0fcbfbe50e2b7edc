// The run loop credits what the player collects and returns the pickup to its pool.
#include "game/laneobjects/Pickup.h"
#include "game/laneobjects/PickupInfo.h"
#include "tests/game/flow/RunLoopKit.h"

namespace Korvane::RunLoopKit {
namespace {

// Raises the pickup event directly instead of driving into the object, so only the run loop's
// handler is tested.
TEST_F(RunLoop, CollectedValuablesPayByKindAndGoBackToTheirPool) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  struct Case {
    PayType pay;
    int value;
    int cash, gold, score;  // the attempt's totals after this pickup
  };
  // Totals carry over from row to row. Cash and gold grow by the pickup's value, but the score
  // depends on the kind alone: 50 for cash, whether it is worth 10 or 25, and 250 for gold.
  const Case cases[] = {{PayType::Cash, 10, 10, 0, 50}, {PayType::Gold, 3, 10, 3, 300}, {PayType::Cash, 25, 35, 3, 350}};
  for (const Case& c : cases) {
    ValuablePickupInfo info;
    info.value = c.value;
    info.payType = c.pay;
    auto* pickup = world->CreateObject("valuable")->AddComponent<ValuablePickup>();
    pickup->info = &info;
    pickup->Spawn(Vector3(0, 1, 20), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(pickup->IsActive());
    ValuablePickup::OnValuablePickedUpEvent().Raise(pickup);
    // Inactive means that the handler has given the pickup back.
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_EQ(manager->attemptCash, c.cash);
    EXPECT_EQ(manager->attemptGold, c.gold);
    EXPECT_EQ(manager->attemptScore, c.score);
  }
}

TEST_F(RunLoop, AnAbilityPickupStaysWhenThePlayerHasCrashed) {
  TestLevel t;
  StartGame(t.level);
  ASSERT_TRUE(RunUntilDriving());
  auto* pickup = world->CreateObject("ability")->AddComponent<AbilityPickup>();
  pickup->Spawn(Vector3(0, 1, 20), Quaternion(1, 0, 0, 0));
  ASSERT_NE(Player(), nullptr);
  ASSERT_FALSE(Player()->Crashed());
  // The same pickup is first collected while driving, which shows that the handler is connected.
  // Only then does its staying active after the crash mean that the handler ignored it.
  AbilityPickup::OnAbilityPickedUpEvent().Raise(pickup);
  EXPECT_FALSE(pickup->IsActive());
  pickup->Spawn(Vector3(0, 1, 40), Quaternion(1, 0, 0, 0));
  Player()->Crash(false);
  AbilityPickup::OnAbilityPickedUpEvent().Raise(pickup);
  EXPECT_TRUE(pickup->IsActive());
}

}  // namespace
}  // namespace Korvane::RunLoopKit
