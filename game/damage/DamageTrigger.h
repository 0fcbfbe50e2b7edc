// One body area of a vehicle: a box collider of the body and the damage group it stands for. The
// flag keeps an area to one hit per frame of collisions.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class BoxCollider;

class DamageTrigger : public Component {
 public:
  int areaIndex = 0;  // authored
  bool triggeredFlag = false;

  int DamageAreaIndex() const { return areaIndex; }
  BoxCollider* Collider() const { return collider; }

  void OnCreate() override;

 private:
  BoxCollider* collider = nullptr;
};

}  // namespace Korvane
