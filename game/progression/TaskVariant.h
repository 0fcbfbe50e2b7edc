// One variant of a task: its text, its target (a count or a time) and its reward. A task offers
// several, and the slot keeps which one was drawn.
#pragma once
#include <string>

#include "game/core/IUniqueID.h"
#include "game/laneobjects/PayType.h"

namespace Korvane {

enum class TaskType : int { Time = 0, Counter = 1 };

class TaskVariant : public IUniqueID {
 public:
  int id = 0;                      // unique within its task
  std::string description;         // as shown to the player
  int completionCount = 1;         // target of a Counter task
  float completionTime = 60;       // target of a Time task, seconds
  Korvane::TaskType taskType = TaskType::Counter;
  PayType rewardType = PayType::Cash;  // also picks the reward icon
  int rewardValue = 100;           // paid on collection

  int Id() const override { return id; }
  const std::string& Description() const { return description; }
  PayType RewardIcon() const { return rewardType; }
  int TargetCount() const { return completionCount; }
  float TargetTime() const { return completionTime; }
  Korvane::TaskType TaskType() const { return taskType; }
  PayType RewardType() const { return rewardType; }
  int RewardValue() const { return rewardValue; }
};

}  // namespace Korvane
