// The damage model of a vehicle. So far only what the saved game reads: the authored body areas.
#pragma once
#include "engine/scene/Component.h"
#include "game/damage/DamageInfo.h"

namespace Korvane {

class Damage : public Component {
 public:
  DamageInfo* info = nullptr;

  DamageInfo* Info() const { return info; }
};

}  // namespace Korvane
