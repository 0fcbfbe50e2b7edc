/*
 * Carries the state that abilities share from pickup to end of run. Ready fills and mounts the
 * ability and then announces it; OnStarted and OnFinished switch the run flags, and the latter
 * announces the end.
 */
#include "game/abilities/Ability.h"

#include "engine/scene/SceneObject.h"
#include "game/laneobjects/PickupInfo.h"

namespace Korvane {

Ability::AbilityHandler& Ability::OnAbilityReady() {
  static AbilityHandler event;
  return event;
}

Ability::AbilityHandler& Ability::OnAbilityFinished() {
  static AbilityHandler event;
  return event;
}

void Ability::Ready(SceneObject* parent) {
  Refill();
  isReady = true;
  Object().SetParent(parent, false);
  Object().SetLocalRotation(Math::Euler(pickupInfo ? pickupInfo->StartRotation() : Vector3(0)));
  Object().SetLocalPosition(Vector3(0));
  // Raised last, so listeners find the ability filled and in place.
  OnAbilityReady().Raise(this);
}

void Ability::Refill() {
  if (!pickupInfo) return;
  if (pickupInfo->UseType() == UseType::Count) {
    useTime = 0;
    useCount = pickupInfo->Count();
  } else {
    useTime = pickupInfo->Time();
    useCount = 0;
  }
}

void Ability::OnStarted() {
  stopRequested = false;
  running = true;
}

void Ability::OnFinished() {
  stopRequested = false;
  running = false;
  // Readiness lasts through the run and drops here, before the event, so listeners already see an
  // idle ability.
  isReady = false;
  OnAbilityFinished().Raise(this);
}

void Ability::HideAbility() {
  Object().SetParent(nullptr, true);
  Object().SetPositionAndRotation(PARK_POSITION, Quaternion(1, 0, 0, 0));
}

}  // namespace Korvane
