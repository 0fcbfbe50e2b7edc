/*
 * Keeps the colour mask in step with the light: found once at creation, it is switched on and off
 * with each spawn and despawn, and a light without one still works.
 */
#include "game/road/RailwayLight.h"

#include "engine/scene/SceneObject.h"
#include "game/skins/ColorMaskRenderer.h"

namespace Korvane {

void RailwayLight::OnCreate() { colorMaskRenderer_ = Object().GetComponent<Korvane::ColorMaskRenderer>(); }

void RailwayLight::Spawn() {
  SetEnabled(true);
  if (!colorMaskRenderer_) return;
  colorMaskRenderer_->SetEnabled(true);
  colorMaskRenderer_->SetRandomRendererColors(-1);
}

void RailwayLight::Despawn() {
  SetEnabled(false);
  if (colorMaskRenderer_) colorMaskRenderer_->SetEnabled(false);
}

}  // namespace Korvane
