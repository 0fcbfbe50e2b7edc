/*
 * Moves tasks in and out of the saved slots. LoadOrSelectTasks comes first: it points active tasks
 * at slots inside the given game data, so UnlinkAll must be called before that record goes away.
 * Completion is then read through those links, and GetCompletedTaskRewards pays finished tasks and
 * refills their slots. Loading and refilling both use inactiveTasks as the pool to draw from and
 * leave it empty.
 */
#include "game/progression/TaskManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/savedata/GameData.h"

namespace Korvane {
namespace {
Task* TakeRandom(std::vector<Task*>& from) {
  if (from.empty()) return nullptr;
  auto pick = static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())));
  Task* task = from[pick];
  // Removing the pick keeps one pass from giving the same task to two slots.
  from.erase(from.begin() + static_cast<long>(pick));
  return task;
}

void Link(Task& task, Data::TaskData& slot) {
  // The slot must be attached first, because SelectRandomVariant does nothing without one. Count
  // and time are left as they are.
  task.TaskData = &slot;
  slot.id = task.Id();
  task.SelectRandomVariant();
}
}  // namespace

void TaskManager::UnlinkAll() {
  for (Task* t : tasks)
    if (t) t->TaskData = nullptr;
  activeTasks.fill(nullptr);
}

void TaskManager::LoadOrSelectTasks(Data::GameData& gameData) {
  UnlinkAll();
  inactiveTasks.clear();
  for (Task* t : tasks)
    if (t) inactiveTasks.push_back(t);
  for (int i = 0; i < kActiveTaskCount; ++i) {
    Data::TaskData& slot = gameData.TaskData()[static_cast<size_t>(i)];
    auto found = std::find_if(inactiveTasks.begin(), inactiveTasks.end(), [&](Task* t) { return t->Id() == slot.id; });
    if (found != inactiveTasks.end()) {
      Task* task = *found;
      task->TaskData = &slot;  // the saved variant, count and time stay
      activeTasks[static_cast<size_t>(i)] = task;
      // Once taken out, the task cannot match again, so a second slot with the same saved id gets
      // a drawn task instead.
      inactiveTasks.erase(found);
      continue;
    }
    Task* task = TakeRandom(inactiveTasks);
    if (!task) {
      Log::Warning("Too few tasks to fill every task slot.");
      // The entry in activeTasks stays null, so its users have to check for that.
      continue;
    }
    Link(*task, slot);
    activeTasks[static_cast<size_t>(i)] = task;
  }
  inactiveTasks.clear();
  // Saved progress comes from a file: a count or time beyond the active variant's target (or not a
  // number at all) is brought within it, each change logged as a repair.
  for (size_t i = 0; i < activeTasks.size(); ++i) {
    Task* task = activeTasks[i];
    // Resolved before the targets are read, since it may replace an unknown saved variant id with
    // that of the first variant.
    const TaskVariant* v = task ? task->GetActiveVariant() : nullptr;
    if (!v) continue;
    Data::TaskData& slot = *task->TaskData;
    // std::clamp needs an upper bound no lower than the lower one, so a negative target counts as
    // 0 here.
    const int count = std::clamp(slot.count, 0, std::max(v->completionCount, 0));
    const float time = std::isfinite(slot.time) ? std::clamp(slot.time, 0.f, std::max(v->completionTime, 0.f)) : 0.f;
    const std::string name = "taskData[" + std::to_string(i) + "]";
    if (count != slot.count)
      Log::Warning("Saved game repaired: " + name + ".count was " + std::to_string(slot.count) + "; it is " +
                std::to_string(count) + " now (the task's target)");
    if (!(time == slot.time))
      Log::Warning("Saved game repaired: " + name + ".time was " + std::to_string(slot.time) + "; it is " +
                std::to_string(time) + " now (the task's target)");
    slot.count = count;
    slot.time = time;
  }
}

Task* TaskManager::GetActiveTask(int index) const {
  if (index < 0 || index >= kActiveTaskCount) return nullptr;
  return activeTasks[static_cast<size_t>(index)];
}

bool TaskManager::AnyTaskComplete() const {
  return std::any_of(activeTasks.begin(), activeTasks.end(), [](const Task* t) { return t && t->Complete(); });
}

void TaskManager::GetInactiveTasks() {
  // Appends without clearing, so the list must be empty on entry.
  for (Task* t : tasks)
    if (t) inactiveTasks.push_back(t);
  for (Task* active : activeTasks) {
    auto it = std::find(inactiveTasks.begin(), inactiveTasks.end(), active);
    if (it != inactiveTasks.end()) inactiveTasks.erase(it);
  }
}

bool TaskManager::GetCompletedTaskRewards(int& cash, int& gold) {
  long long cashSum = 0, goldSum = 0;
  bool any = false;
  // Filled before any slot is released, so finished tasks are not in the pool. With four tasks and
  // two of the three active ones complete, the first finished slot gets the fourth task and the
  // second keeps its own.
  GetInactiveTasks();
  for (size_t i = 0; i < activeTasks.size(); ++i) {
    Task* task = activeTasks[i];
    if (!task || !task->Complete()) continue;
    any = true;
    const TaskVariant* v = task->GetActiveVariant();
    (v->rewardType == PayType::Gold ? goldSum : cashSum) += std::max(0, v->rewardValue);
    Data::TaskData* slot = task->TaskData;
    // The reset works through the link, so it comes before the link is cut. Cutting it stops a
    // replaced task from still changing the slot.
    task->ResetValues();
    task->TaskData = nullptr;
    // Drawn only from tasks with no slot, so a slot never gets its own or another slot's task; when none
    // is left the task stays, reset, with a fresh variant.
    Task* next = TakeRandom(inactiveTasks);
    if (!next) next = task;
    Link(*next, *slot);
    next->ResetValues();
    activeTasks[i] = next;
  }
  inactiveTasks.clear();
  // The outputs are overwritten, not added to, and become 0 when nothing was complete.
  cash = static_cast<int>(std::min<long long>(cashSum, INT_MAX));
  gold = static_cast<int>(std::min<long long>(goldSum, INT_MAX));
  return any;
}

}  // namespace Korvane
