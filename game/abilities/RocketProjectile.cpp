#include "game/abilities/RocketProjectile.h"

namespace Korvane {

OnRocketHit& RocketProjectile::OnRocketHitEvent() {
  static OnRocketHit event;
  return event;
}

}  // namespace Korvane
