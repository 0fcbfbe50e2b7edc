#include "game/laneobjects/Pickup.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/laneobjects/Billboard.h"
#include "game/laneobjects/PickupInfo.h"

namespace Korvane {

void Pickup::Spin(const Vector3& axis, float speed) { Object().RotateWorld(axis * (speed * Time::DeltaTime())); }

void Pickup::Spawn(const Vector3& position, const Quaternion& rotation) {
  LaneObject::Spawn(position, rotation);
  if (glowBillboard) glowBillboard->SetEnabled(true);
  pickedUp = false;
}

void Pickup::Despawn() {
  LaneObject::Despawn();
  if (glowBillboard) glowBillboard->SetEnabled(false);
}

void Pickup::OnCreate() {
  LaneObject::OnCreate();
  // The spin reads the renderer's visibility, headless too.
  if (renderer) renderer->WatchVisibility();
}

// Off screen a pickup stays still: nobody would see it turn.
void Pickup::OnUpdate() {
  const PickupInfo* info = SpinInfo();
  if (info && info->AllowSpin() && renderer && renderer->IsVisible()) Spin(info->SpinAxis(), info->SpinSpeed());
}

// Several colliders of one car can enter in one step or in consecutive ones: only the first entry
// after a spawn counts. A parked pickup collects nothing, whatever is parked beside it.
void Pickup::OnTriggerEnter(Collider& other) {
  if (other.IsTrigger() || pickedUp || !IsActive()) return;
  pickedUp = true;
  RaiseCollected();
}

OnPickupCollected<AbilityPickup>& AbilityPickup::OnAbilityPickedUpEvent() {
  static OnPickupCollected<AbilityPickup> event;
  return event;
}

const PickupInfo* AbilityPickup::SpinInfo() const { return info; }

OnPickupCollected<ValuablePickup>& ValuablePickup::OnValuablePickedUpEvent() {
  static OnPickupCollected<ValuablePickup> event;
  return event;
}

const PickupInfo* ValuablePickup::SpinInfo() const { return info; }

}  // namespace Korvane
