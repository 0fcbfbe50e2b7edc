// The task catalogue and the three active tasks, each linked to its saved slot. Tasks are linked once
// after the saved game is read or created, and a slot changes its task only when its completed task's
// reward is collected.
#pragma once
#include <array>
#include <vector>

#include "game/progression/Task.h"

namespace Korvane::Data {
class GameData;
}

namespace Korvane {

class TaskManager {
 public:
  static constexpr int kActiveTaskCount = 3;

  std::vector<Task*> tasks;                           // authored: every task of the game
  std::array<Task*, kActiveTaskCount> activeTasks{};  // the task of each slot
  std::vector<Task*> inactiveTasks;                   // scratch; empty between operations

  // Links each saved slot to the task it names, or to a task drawn from the inactive ones (with a
  // fresh variant) when no inactive task has that id. Every earlier link is dropped first, so a
  // second load never leaves a task pointing into the replaced record.
  void LoadOrSelectTasks(Data::GameData& gameData);
  Task* GetActiveTask(int index) const;
  // Drops every task's link to its slot, for a saved record that goes away.
  void UnlinkAll();
  bool AnyTaskComplete() const;
  // Pays every completed active task (summed per currency, capped at the int range) and gives its slot
  // another task with a fresh variant at zero progress. With no other task left to draw, the slot keeps
  // its task with a fresh variant. False, with nothing changed, when no task was complete.
  bool GetCompletedTaskRewards(int& cash, int& gold);
  // Fills inactiveTasks with every task that has no slot, in authored order.
  void GetInactiveTasks();
};

}  // namespace Korvane
