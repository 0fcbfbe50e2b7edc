// A counted or timed goal that pays when complete. So far its identity, its variants and the link
// to its saved slot; counting comes with the tasks themselves.
#pragma once
#include <vector>

#include "engine/core/Random.h"
#include "game/core/IUniqueID.h"
#include "game/progression/TaskVariant.h"
#include "game/savedata/TaskData.h"

namespace Korvane {

class Task : public IUniqueID {
 public:
  virtual ~Task() = default;

  int id = 0;                             // authored; saved slots refer to it
  std::vector<TaskVariant*> variants;     // authored, at least one
  Data::TaskData* TaskData = nullptr;     // the saved slot while the task is active

  int Id() const override { return id; }
  virtual bool IsActive() const { return TaskData != nullptr; }
  virtual bool Complete() const { return false; }
  // For a timed task one increment adds the frame's time step.
  virtual void IncrementAmount(int /*increment*/) {}

  // Stores the id of a variant drawn uniformly at random in the slot.
  void SelectRandomVariant() {
    if (!TaskData || variants.empty()) return;
    TaskVariant* variant = variants[static_cast<size_t>(Random::Range(0, static_cast<int>(variants.size())))];
    if (variant) TaskData->variantId = variant->Id();
  }
};

}  // namespace Korvane
