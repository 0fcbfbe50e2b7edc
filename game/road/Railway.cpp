/*
 * Runs a railway crossing: it builds its lanes once on creation, blinks its lights while a train
 * is in a lane, and resets that state as the pooled module is reused.
 */
#include "game/road/Railway.h"

#include "engine/time/Time.h"
#include "game/level/Phase.h"
#include "game/road/Junction.h"
#include "game/road/RailwayLight.h"
#include "game/skins/ColorMaskRenderer.h"

namespace Korvane {

void Railway::OnCreate() {
  // Room for the full five lanes is reserved first, so filling the list never moves them.
  lanes_.reserve(MAX_LANES);
  CreateLanes(lanes_, true);
}

// The lights blink from the moment a train is sent until the crossing is taken away.
void Railway::OnUpdate() {
  if (!trainInAnyLane_) return;
  if (lightSwitchTimer_ < lightSwitchRate) {
    lightSwitchTimer_ += Time::DeltaTime();
    return;
  }
  lightSwitchTimer_ = 0;
  // The index alternates between 0 and 1, and both lights receive the same one.
  activeColorLight_ = activeColorLight_ == 0 ? 1 : 0;
  for (RailwayLight* light : {leftLight, rightLight})
    if (light && light->ColorMaskRenderer()) light->ColorMaskRenderer()->SetRandomRendererColors(activeColorLight_);
}

void Railway::Spawn(const Vector3& position, const Quaternion& rotation) {
  Module::Spawn(position, rotation);
  // A reused crossing must not start out blinking for an earlier train.
  trainInAnyLane_ = false;
}

void Railway::Despawn() {
  Module::Despawn();
  // The first blink after reuse thus waits a full interval.
  lightSwitchTimer_ = 0;
}

void Railway::UpdateLanes(const Phase& phase) { UpdateCrossingLanes(*this, lanes_, phase, true); }

}  // namespace Korvane
