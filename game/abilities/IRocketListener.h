// What a rocket can blow up: lane blocks, dropped boxes, traffic and police.
#pragma once
#include "engine/core/Math.h"

namespace Korvane {

class IRocketListener {
 public:
  virtual ~IRocketListener() = default;
  // A rocket exploded on the object at the world position.
  virtual void OnRocketHit(const Vector3& position) = 0;
};

}  // namespace Korvane
