// A counted or timed goal that pays when complete. The authored task holds its variants; while it is
// one of the three active tasks it is linked to a saved slot, which holds the chosen variant and the
// progress. Callers count a task only while it is active and not yet complete.
#pragma once
#include <string>
#include <vector>

#include "game/core/IUniqueID.h"
#include "game/progression/TaskVariant.h"
#include "game/savedata/TaskData.h"

namespace Korvane {

class Task : public IUniqueID {
 public:
  virtual ~Task() = default;

  int id = 0;                          // authored; saved slots refer to it
  std::string name;                    // the content file's name, for messages
  std::vector<TaskVariant*> variants;  // authored, at least one
  Data::TaskData* TaskData = nullptr;  // the saved slot while the task is active

  int Id() const override { return id; }
  virtual bool IsActive() const { return TaskData != nullptr; }
  // The variant the slot names; a saved id the task no longer has falls back to (and stores) the first.
  TaskVariant* GetActiveVariant() const;
  // Stores the id of a variant drawn uniformly at random in the slot.
  void SelectRandomVariant();
  // A counter adds the increment (within 0..target); a timed task ignores it and adds the frame's time
  // step, so it counts the time of each frame it is called in.
  virtual void IncrementAmount(int increment);
  // A counter takes the count (within 0..target); a timed task adds the frame's time step.
  void SetAmount(int count);
  void ResetValues();
  virtual bool Complete() const;
  // 0..1 (a variant with a target of 0 counts as complete).
  float Progress() const;
};

}  // namespace Korvane
