// The shield around the player's car while the force-field ability runs: the car cannot be damaged
// and whatever the shield touches is knocked away. Every solid contact is reported through one
// class-wide event with whether it knocked something out just now.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

// Whether the contact was the touched object's first knock-out.
using OnBarrierHit = Event<bool>;

class ForceField : public Component {
 public:
  static OnBarrierHit& OnBarrierHitEvent();
};

}  // namespace Korvane
