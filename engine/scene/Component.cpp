/*
 * Forwards a component's requests to its World: enable changes become notifications, and routines
 * run on the World's scheduler with this component as owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Korvane {

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::OnUpdate() { lacksHooks_ |= 1u << World::HOOK_UPDATE; }
void Component::OnFixedStep() { lacksHooks_ |= 1u << World::HOOK_FIXED_STEP; }
void Component::OnLateUpdate() { lacksHooks_ |= 1u << World::HOOK_LATE_UPDATE; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only an effective change is passed on: under an inactive object the flag is just stored, and
  // UpdateActiveInHierarchy reads it when the object becomes active.
  if (object_ && object_->ActiveInHierarchy() && !destroyed_) GetWorld().NotifyEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().Routines().Start(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) GetWorld().Routines().Stop(handle.id);
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(this); }

}  // namespace Korvane
