// The game's tasks, read from tasks/*.json (one task per file, named by the file) and the score ranks
// from ranks/*.json, owned here for the life of the process. Each task names the one counter that
// counts it (its role), so every caller finds its task here.
//
// Task file: {"id": 1, "counts": "driveTime", "variants": [{"id": 1, "description": "...",
//   "taskType": "Time"|"Counter", "completionCount": 1, "completionTime": 60, "rewardType": "Cash"|"Gold",
//   "rewardValue": 100}, ...]}
// Rank group file: {"ranks": [{"name": "...", "score": 0, "label": "D", "stars": 0, "color": "#RRGGBB"}, ...]}
// Checks: task ids unique, at least six tasks, a role counted by at most one task, at least one variant
// with ids unique in its task, targets above 0, rewards at least 0; ranks as ScoreRankGroup::Validate.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "game/progression/ScoreRankGroup.h"
#include "game/progression/TaskManager.h"

namespace Korvane::Content {

// Who counts a task.
enum class TaskRole : int {
  DriveTime,         // the run loop, every frame of driving
  NudgeTraffic,      // the player vehicle, each nudge
  DestroyWithRocket, // the level events, each rocket explosion
  DestroyWithBarrier,// the level events, each first force-field hit
  CashFromLevel,     // the garage, the cash a run brought back
  GoldFromLevel,     // the garage, the gold a run brought back
  ReachRank,         // the score display, the score of the run
  RunDistance,       // the level end results, the run's distance in metres
  Count
};
const char* TaskRoleName(TaskRole role);

class ProgressionContent {
 public:
  static constexpr int MIN_TASKS = 6;

  // False on the first fault, with `error` naming file and field; left empty then.
  bool Load(const std::string& root, std::string& error);

  TaskManager& Tasks() { return manager_; }
  Task* TaskFor(TaskRole role) const { return roles_[static_cast<int>(role)]; }
  const ScoreRankGroup* FindRankGroup(std::string_view name) const;
  // The group the HUD and the results grade by ("score-ranks").
  const ScoreRankGroup* ScoreRanks() const { return FindRankGroup("score-ranks"); }

 private:
  void Clear();
  std::deque<TaskVariant> variants_;
  std::deque<Task> tasks_;
  std::deque<ScoreRank> ranks_;
  std::deque<std::pair<std::string, ScoreRankGroup>> groups_;
  Task* roles_[static_cast<int>(TaskRole::Count)] = {};
  TaskManager manager_;
};

// Loaded once with the rest of the game's content.
bool LoadProgressionContent(const std::string& root, std::string& error);
ProgressionContent& GameProgression();

}  // namespace Korvane::Content
