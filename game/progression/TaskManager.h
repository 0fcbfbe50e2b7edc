// The task catalogue and the three active tasks, each linked to its saved slot. So far the linking
// done once after the saved game is read or created.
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
  // fresh variant) when no inactive task has that id.
  void LoadOrSelectTasks(Data::GameData& gameData);
  Task* GetActiveTask(int index) const;
};

}  // namespace Korvane
