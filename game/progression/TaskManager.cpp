#include "game/progression/TaskManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/savedata/GameData.h"

namespace Korvane {

void TaskManager::LoadOrSelectTasks(Data::GameData& gameData) {
  activeTasks.fill(nullptr);
  inactiveTasks.assign(tasks.begin(), tasks.end());
  for (int i = 0; i < kActiveTaskCount; ++i) {
    Data::TaskData& slot = gameData.TaskData()[static_cast<size_t>(i)];
    size_t found = 0;
    while (found < inactiveTasks.size() && !(inactiveTasks[found] && inactiveTasks[found]->Id() == slot.id)) ++found;
    if (found < inactiveTasks.size()) {
      Task* task = inactiveTasks[found];
      task->TaskData = &slot;
      activeTasks[static_cast<size_t>(i)] = task;
      inactiveTasks.erase(inactiveTasks.begin() + static_cast<long>(found));
      continue;
    }
    if (inactiveTasks.empty()) {
      Log::Warning("Too few tasks to fill every task slot.");
      continue;
    }
    auto pick = static_cast<size_t>(Random::Range(0, static_cast<int>(inactiveTasks.size())));
    Task* task = inactiveTasks[pick];
    inactiveTasks.erase(inactiveTasks.begin() + static_cast<long>(pick));
    if (!task) continue;
    task->TaskData = &slot;
    activeTasks[static_cast<size_t>(i)] = task;
    slot.id = task->Id();
    task->SelectRandomVariant();
  }
  inactiveTasks.clear();
}

Task* TaskManager::GetActiveTask(int index) const {
  if (index < 0 || index >= kActiveTaskCount) return nullptr;
  return activeTasks[static_cast<size_t>(index)];
}

}  // namespace Korvane
