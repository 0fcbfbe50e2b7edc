// On a traffic vehicle that scatters a handful of cash or gold when it is destroyed: it asks the run
// loop, which owns the valuable pool, to spawn them around it.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Template;

// Position, count and the template of the valuables to spawn.
using OnValuableDropRequest = Event<Vector3, int, const Template*>;

class ValuableDrop : public Component {
 public:
  static OnValuableDropRequest& OnDropRequest();

  // Authored.
  int cashDropCount = 3;
  int goldDropCount = 3;
  const Template* cashTemplate = nullptr;
  const Template* goldTemplate = nullptr;

  // Gold one time in four, else cash; raised with this object's position.
  void DropRequest();
};

}  // namespace Korvane
