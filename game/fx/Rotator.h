// Spins its object at a constant rate about an axis of its own (the loading screen's icon).
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Rotator : public Component {
 public:
  float speed = 90.f;        // degrees per second
  Vector3 axis{0, 0, 0};     // authored; (0, 0, 1) turns about the object's own z

  void OnUpdate() override;
};

}  // namespace Korvane
