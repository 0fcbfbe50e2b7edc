// Tasks: counting by counter and time, reward collection and refilling, linking to saved slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/progression/Task.h"
#include "game/progression/TaskManager.h"
#include "game/savedata/GameData.h"

namespace Korvane {
namespace {

// Tasks with ids 1..n, each with two variants (id*10, id*10+1) of the given kind, target and reward.
struct Catalogue {
  // Tasks point to variants, the manager points to tasks, and active tasks point into the records
  // of game. Deques keep those addresses valid while the constructor appends. A copied Catalogue
  // would still point into the original.
  std::deque<TaskVariant> variants;
  std::deque<Task> tasks;
  TaskManager manager;
  Data::GameData game;

  explicit Catalogue(int n, TaskType type = TaskType::Counter, int target = 5, PayType pay = PayType::Cash, int reward = 100) {
    for (int id = 1; id <= n; ++id) {
      Task& t = tasks.emplace_back();
      t.id = id;
      for (int v = 0; v < 2; ++v) {
        TaskVariant& variant = variants.emplace_back();
        variant.id = id * 10 + v;
        variant.taskType = type;
        variant.completionCount = target;
        // The one target serves as a count or as seconds, depending on the task type.
        variant.completionTime = static_cast<float>(target);
        variant.rewardType = pay;
        variant.rewardValue = reward;
        t.variants.push_back(&variant);
      }
      manager.tasks.push_back(&t);
    }
    // Runs last because it draws the active tasks from manager.tasks and links them to the slots
    // of game. The draw is random, so a test has to seed Random before it builds a Catalogue.
    manager.LoadOrSelectTasks(game);
  }
  Task& Active(int i) { return *manager.GetActiveTask(i); }
};

// The clock is shared state, so the step set here stays in force for every later call until the
// clock changes again.
void Frame(float dt) {
  Time::Clock::Reset();
  Time::Clock::BeginFrame(dt);
}

TEST(Task, CountersClampToTheirTargetAndTimersCountFrameTimeWhateverTheIncrement) {
  Random::Seed(3);
  Catalogue counters(6);
  Task& c = counters.Active(0);
  c.IncrementAmount(3);
  EXPECT_FALSE(c.Complete());
  // 3 + 4 would make 7, but the count stops at the target of 5.
  c.IncrementAmount(4);
  EXPECT_EQ(c.TaskData->count, 5);
  EXPECT_TRUE(c.Complete());
  EXPECT_FLOAT_EQ(c.Progress(), 1.f);
  c.IncrementAmount(-9);
  EXPECT_EQ(c.TaskData->count, 0) << "never below 0";
  c.IncrementAmount(INT32_MAX);
  EXPECT_EQ(c.TaskData->count, 5) << "a huge increment does not wrap round";

  Catalogue timers(6, TaskType::Time, 60);
  Task& t = timers.Active(0);
  Frame(0.25f);
  // 239 steps of 0.25 s make 59.75 s, just short of 60, whatever the increment of 1000 says. The
  // SetAmount below adds the last quarter. 0.25 is exact in binary, so the sum gathers no rounding
  // error.
  for (int i = 0; i < 239; ++i) t.IncrementAmount(1000);
  EXPECT_FALSE(t.Complete());
  t.SetAmount(0);  // a timed task's SetAmount adds the frame too
  EXPECT_TRUE(t.Complete());
  EXPECT_FLOAT_EQ(t.TaskData->time, 60.f);
}

TEST(Task, ReachRankSetsTheScoreAndAMissingVariantFallsBackToTheFirst) {
  Random::Seed(4);
  Catalogue c(6, TaskType::Counter, 2000);
  Task& t = c.Active(1);
  t.SetAmount(2500);
  EXPECT_EQ(t.TaskData->count, 2000);
  EXPECT_TRUE(t.Complete());
  // No variant has this id. GetActiveVariant then returns the first variant and also writes its id
  // into the saved record, so the getter can change data, and the id is checked only after the
  // call.
  t.TaskData->variantId = 999;
  EXPECT_EQ(t.GetActiveVariant(), t.variants.front());
  EXPECT_EQ(t.TaskData->variantId, t.variants.front()->id);
}

TEST(TaskManager, CollectingPaysEachCompletedTaskOnceAndRefillsFromInactiveTasks) {
  Random::Seed(5);
  Catalogue c(8);
  int cash = -1, gold = -1;
  EXPECT_FALSE(c.manager.GetCompletedTaskRewards(cash, gold)) << "nothing complete";
  // Both outputs are set to 0 even when nothing is paid, replacing the -1 they started with.
  EXPECT_EQ(cash, 0);
  const Task* untouched = &c.Active(2);
  // One cash task of 100 and one gold task of 5.
  c.Active(0).GetActiveVariant()->rewardType = PayType::Cash;
  c.Active(1).GetActiveVariant()->rewardType = PayType::Gold;
  c.Active(1).GetActiveVariant()->rewardValue = 5;
  // The addresses are taken before collecting, because the slots will hold other tasks afterwards.
  const Task* first = &c.Active(0);
  const Task* second = &c.Active(1);
  c.Active(0).IncrementAmount(5);
  c.Active(1).IncrementAmount(5);
  EXPECT_TRUE(c.manager.AnyTaskComplete());
  ASSERT_TRUE(c.manager.GetCompletedTaskRewards(cash, gold));
  EXPECT_EQ(cash, 100);
  EXPECT_EQ(gold, 5);
  EXPECT_FALSE(c.manager.AnyTaskComplete());
  std::set<const Task*> active;
  for (int i = 0; i < 3; ++i) {
    active.insert(&c.Active(i));
    // An active task works directly on its slot in the saved game, so task i must point to record
    // i and the record must carry that task's id.
    EXPECT_EQ(c.Active(i).TaskData, &c.game.TaskData()[static_cast<size_t>(i)]);
    EXPECT_EQ(c.game.TaskData()[static_cast<size_t>(i)].id, c.Active(i).Id());
  }
  EXPECT_EQ(active.size(), 3u) << "three different tasks";
  EXPECT_NE(&c.Active(0), first);
  EXPECT_NE(&c.Active(1), second);
  EXPECT_EQ(&c.Active(2), untouched);
  EXPECT_EQ(c.Active(0).TaskData->count, 0);
  EXPECT_EQ(first->TaskData, nullptr) << "the collected task is unlinked";
  // Five of the eight tasks are not active at this point, yet the list is empty, so it cannot be
  // read as the set of spare tasks between calls.
  EXPECT_TRUE(c.manager.inactiveTasks.empty());
  EXPECT_FALSE(c.manager.GetCompletedTaskRewards(cash, gold)) << "paid once";
}

TEST(TaskManager, WithNoOtherTaskLeftASlotKeepsItsTaskWithAFreshVariant) {
  Random::Seed(6);
  // Three tasks fill the three slots and leave no spare, so each slot has to keep its own task.
  // All three pay 40, which makes 120.
  Catalogue c(3, TaskType::Counter, 5, PayType::Cash, 40);
  for (int i = 0; i < 3; ++i) c.Active(i).IncrementAmount(5);
  int cash = 0, gold = 0;
  ASSERT_TRUE(c.manager.GetCompletedTaskRewards(cash, gold));
  EXPECT_EQ(cash, 120);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(c.Active(i).Complete());
    // The count has to return to 0 with the new variant, or the same work would be paid again by
    // the next call.
    EXPECT_EQ(c.Active(i).TaskData->count, 0);
  }
  EXPECT_FALSE(c.manager.GetCompletedTaskRewards(cash, gold));
}

TEST(TaskManager, ReloadingUnlinksEveryTaskAndSavedProgressIsKeptWithinTheTarget) {
  Random::Seed(7);
  Catalogue c(6);
  Data::GameData saved;
  for (int i = 0; i < 3; ++i) {
    // Copies the slots into a second game record, so that loading it finds the same tasks and
    // variants at different addresses.
    saved.TaskData()[static_cast<size_t>(i)] = c.game.TaskData()[static_cast<size_t>(i)];
  }
  saved.TaskData()[0].count = 1'000'000;  // from an edited file
  saved.TaskData()[1].count = 2;
  c.manager.LoadOrSelectTasks(saved);
  // Checks inactive tasks too: one left linked would still point into the first record and could
  // write to it.
  for (const Task& t : c.tasks) {
    const bool active = std::find(c.manager.activeTasks.begin(), c.manager.activeTasks.end(), &t) != c.manager.activeTasks.end();
    EXPECT_EQ(t.TaskData != nullptr, active) << "no task still points into the first record";
    if (t.TaskData) {
      EXPECT_GE(t.TaskData, &saved.TaskData()[0]);
    }
  }
  // The excessive count is cut to the target of 5, while 2 lies within the target and is kept.
  EXPECT_EQ(saved.TaskData()[0].count, 5);
  EXPECT_EQ(saved.TaskData()[1].count, 2);
}

TEST(TaskManager, AFreshGameWithoutATaskOfIdZeroDrawsThreeDifferentTasks) {
  // Three independent draws from six tasks would all differ about 56% of the time, so one seed
  // proves little. Passing twenty seeds by luck has a chance below 1 in 100,000.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random::Seed(seed);
    Catalogue c(6);
    std::set<int> ids;
    for (int i = 0; i < 3; ++i) ids.insert(c.Active(i).Id());
    EXPECT_EQ(ids.size(), 3u);
  }
}

TEST(TaskProgress, ShowsTruncatedWholePercentages) {
  struct Case {
    float progress;
    const char* shown;
  };
  // As floats 0.29 and 0.57 are stored slightly low, so truncating their exact products with 100
  // would show 28% and 56%. Rounding to the nearest whole is no answer either, since 0.999 has to
  // stay at 99%.
  const Case cases[] = {{0.f, "0%"}, {0.29f, "29%"}, {0.57f, "57%"}, {0.999f, "99%"}, {1.f, "100%"}, {0.5f, "50%"}};
  for (const Case& k : cases) EXPECT_EQ(Format::Percent(k.progress), k.shown) << k.progress;
  // Every two-decimal value shows its own percentage.
  for (int p = 0; p <= 100; ++p)
    EXPECT_EQ(Format::Percent(static_cast<float>(p) / 100.f), std::to_string(p) + "%") << p;
}

}  // namespace
}  // namespace Korvane
