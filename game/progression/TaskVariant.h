// One variant of a task: its target and reward. So far what choosing a variant needs: the id.
#pragma once
#include "game/core/IUniqueID.h"

namespace Korvane {

class TaskVariant : public IUniqueID {
 public:
  int id = 0;

  int Id() const override { return id; }
};

}  // namespace Korvane
