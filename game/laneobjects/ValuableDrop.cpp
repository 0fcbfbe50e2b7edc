/*
 * Picks gold or cash at random and raises one static event shared by all instances, leaving the
 * spawning itself to whoever listens.
 */
#include "game/laneobjects/ValuableDrop.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

OnValuableDropRequest& ValuableDrop::OnDropRequest() {
  static OnValuableDropRequest event;
  return event;
}

void ValuableDrop::DropRequest() {
  const bool gold = Random::Range(0, 4) == 0;
  OnDropRequest().Raise(Object().Position(), gold ? goldDropCount : cashDropCount, gold ? goldTemplate : cashTemplate);
}

}  // namespace Korvane
