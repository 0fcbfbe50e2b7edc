// A background object of a road module (a light, a building, a tree) that comes and goes with it.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class ModuleObject : public Component {
 public:
  virtual void Spawn() { SetEnabled(true); }
  virtual void Despawn() { SetEnabled(false); }
};

}  // namespace Korvane
