// What the force field can knock out: lane blocks, dropped boxes, traffic and police.
#pragma once
#include "engine/core/Math.h"

namespace Korvane {

class IForceFieldListener {
 public:
  virtual ~IForceFieldListener() = default;
  // The shield touched the object at the world contact point; initialHit is set to true when this
  // contact knocked the object out just now (its first such hit), else left as it is.
  virtual void OnForceFieldHit(const Vector3& position, bool& initialHit) = 0;
};

}  // namespace Korvane
