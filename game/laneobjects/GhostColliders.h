// Takes a struck object out of further collisions: its collision parts move to the "ObstacleGhost"
// layer, which the layer matrix keeps on the floor but away from vehicles, while the body goes on
// falling and tumbling. Lane blocks, traffic and chase vehicles use it.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {

class Collider;

class GhostColliders : public Component {
 public:
  static constexpr const char* GHOST_LAYER_NAME = "ObstacleGhost";

  std::vector<Collider*> colliders;  // of the object and its children, found at creation
  std::vector<int> baseLayers;       // the layer of each collider's object at creation, same order

  bool Ghosted() const { return ghosted; }

  void SetToGhostLayer();
  void SetToOriginalLayer();
  // Switch every collider off or on; layers and the ghosted flag stay as they are.
  void DisableColliders();
  void EnableColliders();

  void OnCreate() override;

 private:
  bool ghosted = false;
};

}  // namespace Korvane
