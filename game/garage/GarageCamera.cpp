/*
 * Sets one boolean animator parameter to true or false, doing nothing when no animator is
 * assigned.
 */
#include "game/garage/GarageCamera.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

void GarageCamera::ZoomIn() {
  if (animator) animator->SetBool(ZOOM, true);
}

void GarageCamera::ZoomOut() {
  if (animator) animator->SetBool(ZOOM, false);
}

}  // namespace Korvane
