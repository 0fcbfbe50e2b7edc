// Switches an object's renderers between their own material and an altered one: a traffic car, a
// police car or a lane block destroyed by a rocket burns, and looks itself again when it is next
// taken from its pool.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/skins/AlterableRenderer.h"

namespace Korvane {

class MaterialSwap : public Component {
 public:
  std::vector<AlterableRenderer> burnableRenderers;  // authored

  void SetRenderersToOtherMaterial();
  void SetRenderersToBaseMaterial();
};

}  // namespace Korvane
