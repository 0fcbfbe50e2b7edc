#include "game/abilities/ForceField.h"

namespace Korvane {

OnBarrierHit& ForceField::OnBarrierHitEvent() {
  static OnBarrierHit event;
  return event;
}

}  // namespace Korvane
