// The score HUD: badge and gauge by rank, the reach-rank task, floating increments from a pool.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

#include "content/ui/InterfaceLook.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/progression/ScoreRankGroup.h"
#include "game/progression/Task.h"
#include "game/savedata/TaskData.h"
#include "game/ui/RankBadgeView.h"
#include "game/ui/ScoreHud.h"

namespace Korvane {
namespace {

// Sets up a HUD by hand with ranks at 0, 1000 and 5000, a reach-rank task that needs 2000, and two
// floating texts. The fixture owns the ranks, the task and its slot, and the HUD and the group
// just point at them.
class ScoreDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(2);
    for (int t : {0, 1000, 5000}) {
      // The group keeps the address of each rank. A deque leaves its elements in place as it grows
      // at the end, where a vector could move them and leave those pointers dangling.
      ScoreRank& r = ranks.emplace_back();
      r.score = t;
      // The red part is 0, 0.2 or 1 for the three ranks, so a gauge colour tells which rank it
      // came from.
      r.color = Color(t / 5000.f, 0.5f, 0.2f, 1);
      r.sprite.label = std::to_string(t);
      group.ranks.push_back(&r);
    }
    variant.completionCount = 2000;
    task.variants.push_back(&variant);
    // The task counts into this slot, which lets the tests read its progress directly.
    task.TaskData = &slot;
    world = std::make_unique<World>();
    world->BeginConstruction();
    Canvas* canvas = UiKit::CreateCanvas(*world, "ScoreHud", 0, false);
    badge = Content::InterfaceLook::RankBadge(canvas->Object(), "Badge", 200);
    gauge = UiKit::CreatePanel(canvas->Object(), "Gauge");
    hud = canvas->Object().AddComponent<ScoreHud>();
    // Two texts are enough to use up the pool, so a third increment finds none free.
    for (int i = 0; i < 2; ++i) hud->scoreTextPool.push_back(UiKit::CreateLabel(canvas->Object(), "Increment", ""));
    hud->rankImage = badge;
    hud->rankFillImage = gauge;
    hud->ranks = &group;
    hud->reachRankTask = &task;
    world->EndConstruction();
  }
  // Counts the pool texts in use. A text is taken while its object is active and goes back to the
  // pool by being switched off.
  int Flying() const {
    int n = 0;
    for (const Text* t : hud->scoreTextPool) n += t->Object().ActiveSelf() ? 1 : 0;
    return n;
  }

  std::deque<ScoreRank> ranks;
  ScoreRankGroup group;
  TaskVariant variant;
  Task task;
  Data::TaskData slot;
  std::unique_ptr<World> world;
  RankBadgeView* badge = nullptr;
  Image* gauge = nullptr;
  ScoreHud* hud = nullptr;
};

TEST_F(ScoreDisplay, TheBadgeAndGaugeFollowTheRankOfTheScore) {
  struct Case {
    int score;
    int rank;
    float fill;
  };
  // The fill is the share of the way from the rank's score to the next one: 3000 gives (3000 -
  // 1000) / (5000 - 1000) = 0.5. The top rank has no next, and there the gauge fills over another
  // 5000, so 7500 gives 0.5 and from 10000 on it stays full.
  const Case cases[] = {{0, 0, 0.f},      {500, 0, 0.5f},     {1000, 1, 0.f},  {3000, 1, 0.5f},
                        {7500, 2, 0.5f},  {10000, 2, 1.f},    {40000, 2, 1.f}};
  for (const Case& c : cases) {
    hud->UpdateRankNow(c.score, false);
    EXPECT_EQ(badge->Rank(), &ranks[static_cast<size_t>(c.rank)]) << c.score;
    EXPECT_FLOAT_EQ(gauge->FillAmount(), c.fill) << c.score;
    EXPECT_EQ(gauge->GetColor(), ranks[static_cast<size_t>(c.rank)].color) << c.score;
  }
  EXPECT_EQ(Flying(), 0) << "no floating text unless asked";
}

// The slot takes the score, held to the 2000 the variant needs: 1500 is stored whole and 2500 is
// stored as 2000. The later drop to 100 must not take a finished task back.
TEST_F(ScoreDisplay, TheReachRankTaskTakesTheScoreUntilComplete) {
  hud->UpdateRankNow(1500, false);
  EXPECT_EQ(slot.count, 1500);
  hud->UpdateRankNow(2500, true);
  EXPECT_EQ(slot.count, 2000);
  EXPECT_TRUE(task.Complete());
  hud->UpdateRankNow(100, true);
  EXPECT_EQ(slot.count, 2000) << "complete tasks are not counted";
}

TEST_F(ScoreDisplay, IncrementsFloatUpAlongTheirTiltFadeAndReturnToThePool) {
  // The score starts at 0, so the first update floats the whole 250 as a gain.
  hud->UpdateRankNow(250, true);
  ASSERT_EQ(Flying(), 1);
  Text* plus = hud->scoreTextPool[0];
  EXPECT_EQ(plus->GetText(), "+250");
  EXPECT_FLOAT_EQ(plus->GetColor().r, 1.f);
  RectTransform* rect = plus->Object().GetComponent<RectTransform>();
  const Vector2 start = rect->AnchoredPosition();
  const float tilt = rect->LocalRotationDegrees() * 3.14159265f / 180.f;
  hud->UpdateRankNow(150, true);  // a drop of 100
  ASSERT_EQ(Flying(), 2);
  Text* minus = hud->scoreTextPool[1];
  EXPECT_EQ(minus->GetText(), "-100");
  EXPECT_GT(minus->GetColor().r, 0.9f);
  EXPECT_LT(minus->GetColor().g, 0.5f) << "drops are red";
  // Going from 150 to 400 would float +250, but both texts are still in the air. The gauge must
  // follow all the same: 400 of 1000 is 0.4.
  hud->UpdateRankNow(400, true);  // no free text: badge and gauge change, nothing floats
  EXPECT_EQ(Flying(), 2);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.4f);

  for (int i = 0; i < 30; ++i) world->Frame(1.f / 60);
  const Vector2 moved = rect->AnchoredPosition() - start;
  EXPECT_GT(moved.y, 50.f) << "it rises";
  // A rectangle turned by an angle t has its up axis at (-sin t, cos t), so atan2(-x, y) of the
  // path gives t back if the text moved along that axis.
  EXPECT_NEAR(std::atan2(-moved.x, moved.y), tilt, 1e-3f) << "along its own up axis";
  for (int i = 0; i < 30; ++i) world->Frame(1.f / 60);
  EXPECT_LT(plus->GetColor().a, 0.8f * 0.7f) << "fading in the second half of its life";
  // This makes 100 frames, about 1.7 seconds, by which time both texts must have ended and been
  // switched off.
  for (int i = 0; i < 40; ++i) world->Frame(1.f / 60);
  EXPECT_EQ(Flying(), 0);
  EXPECT_NE(hud->GetAvaliableTextFromPool(), nullptr);
}

// With no ranks there is no span between two scores to divide by. An empty group and a missing one
// must both leave the gauge at exactly 0, not at NaN.
TEST_F(ScoreDisplay, AnEmptyGroupShowsNothingAndDividesByNothing) {
  ScoreRankGroup empty;
  hud->ranks = &empty;
  hud->UpdateRankNow(300, false);
  EXPECT_EQ(gauge->FillAmount(), 0.f);
  hud->ranks = nullptr;
  hud->UpdateRankNow(600, false);
  EXPECT_EQ(gauge->FillAmount(), 0.f);
}

}  // namespace
}  // namespace Korvane
