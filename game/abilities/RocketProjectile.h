// One rocket of the launcher: flies ahead along the road, levels out over the ground and explodes
// on the first solid thing it enters. Every projectile reports its explosions through one
// class-wide event, which the run loop turns into score, a camera shake and the blast's effects.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

// The explosion's world position.
using OnRocketHit = Event<Vector3>;

class RocketProjectile : public Component {
 public:
  static OnRocketHit& OnRocketHitEvent();

  bool IsActive() const { return isActive; }

 protected:
  bool isActive = false;  // in flight
};

}  // namespace Korvane
