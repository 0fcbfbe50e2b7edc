/*
 * Keeps a task's progress in its linked saved slot and measures it against the variant that slot
 * names. Without a slot, changes do nothing, completion is false and progress is 0. The variant's
 * type decides whether the slot's time or its count is used, and adding to one leaves the other
 * untouched.
 */
#include "game/progression/Task.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/time/Time.h"

namespace Korvane {

TaskVariant* Task::GetActiveVariant() const {
  if (variants.empty()) return nullptr;
  if (!TaskData) return variants.front();
  for (TaskVariant* v : variants)
    if (v && v->id == TaskData->variantId) return v;
  // The method is const yet writes to the slot, which it reaches through a pointer. Storing the id
  // lets later calls match directly.
  TaskData->variantId = variants.front()->id;
  return variants.front();
}

void Task::SelectRandomVariant() {
  if (!TaskData || variants.empty()) return;
  TaskVariant* variant = variants[static_cast<size_t>(Random::Range(0, static_cast<int>(variants.size())))];
  if (variant) TaskData->variantId = variant->Id();
}

namespace {
void AddFrameTime(Data::TaskData& slot, const TaskVariant& v) {
  // Capped at the target, so a finished task does not run past it: 59.99 s plus a step of 0.02 s
  // against 60 stores 60.
  slot.time = std::clamp(slot.time + Time::DeltaTime(), 0.f, v.completionTime);
}
}  // namespace

void Task::IncrementAmount(int increment) {
  const TaskVariant* v = GetActiveVariant();
  if (!TaskData || !v) return;
  if (v->taskType == TaskType::Time) {
    AddFrameTime(*TaskData, *v);
    return;
  }
  // In 64 bits: a reward's amount added to a count near the target must not wrap round.
  const long long sum = static_cast<long long>(TaskData->count) + increment;
  // With a target of 10, a count of 8 plus 5 stores 10; a negative increment stops at 0.
  TaskData->count = static_cast<int>(std::clamp<long long>(sum, 0, v->completionCount));
}

void Task::SetAmount(int count) {
  const TaskVariant* v = GetActiveVariant();
  if (!TaskData || !v) return;
  if (v->taskType == TaskType::Time)
    AddFrameTime(*TaskData, *v);
  else
    TaskData->count = std::clamp(count, 0, v->completionCount);
}

void Task::ResetValues() {
  if (!TaskData) return;
  TaskData->time = 0;
  TaskData->count = 0;
}

bool Task::Complete() const {
  const TaskVariant* v = GetActiveVariant();
  if (!TaskData || !v) return false;
  return v->taskType == TaskType::Time ? TaskData->time >= v->completionTime : TaskData->count >= v->completionCount;
}

float Task::Progress() const {
  const TaskVariant* v = GetActiveVariant();
  if (!TaskData || !v) return 0;
  if (v->taskType == TaskType::Time)
    return v->completionTime > 0 ? TaskData->time / v->completionTime : 1.f;
  return v->completionCount > 0 ? static_cast<float>(TaskData->count) / static_cast<float>(v->completionCount) : 1.f;
}

}  // namespace Korvane
