/*
 * Caches the sibling box collider at creation, so Collider() needs no lookup.
 */
#include "game/damage/DamageTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

void DamageTrigger::OnCreate() { collider = Object().GetComponent<BoxCollider>(); }

}  // namespace Korvane
