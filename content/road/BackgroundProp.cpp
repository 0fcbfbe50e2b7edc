/*
 * Switches the prop's renderer on at Spawn and off at Despawn, after the base class step; OnCreate
 * looks it up beforehand.
 */
#include "content/road/BackgroundProp.h"

#include "engine/render/Renderer.h"

namespace Korvane {

void BackgroundProp::OnCreate() { renderer_ = Object().GetComponent<Renderer>(); }

void BackgroundProp::Spawn() {
  ModuleObject::Spawn();
  if (renderer_) renderer_->SetEnabled(true);
}

void BackgroundProp::Despawn() {
  ModuleObject::Despawn();
  if (renderer_) renderer_->SetEnabled(false);
}

}  // namespace Korvane
