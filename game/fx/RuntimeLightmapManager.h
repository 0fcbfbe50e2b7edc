// Restores the baked lightmaps of pooled road modules. Stand-in: nothing to restore yet.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class RuntimeLightmapManager : public Component {
 public:
  virtual void FindAndAssignLightmaps() {}
};

}  // namespace Korvane
