// Lane objects the player collects by driving through them: valuables (cash, gold) and ability
// pickups. A pickup spins while on screen and, the first time something solid enters its trigger
// volume after a spawn, raises its class's collected event; the run loop credits and despawns it.
#pragma once
#include "engine/core/Event.h"
#include "game/laneobjects/LaneObject.h"

namespace Korvane {

class Billboard;
class Collider;
class SoundGroup;
class PickupInfo;
class AbilityPickupInfo;
class ValuablePickupInfo;

class Pickup : public LaneObject {
 public:
  Billboard* glowBillboard = nullptr;          // authored, optional: on while spawned
  const SoundGroup* pickupSounds = nullptr;    // authored: played by the run loop on collection

  const SoundGroup* PickupSounds() const { return pickupSounds; }
  bool PickedUp() const { return pickedUp; }

  // Turns by the Euler angles axis * speed * the frame's step, in degrees, about the world axes.
  void Spin(const Vector3& axis, float speed);

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  virtual const PickupInfo* SpinInfo() const = 0;
  virtual void RaiseCollected() = 0;

 private:
  bool pickedUp = false;  // collected since the last spawn
};

template <class T>
using OnPickupCollected = Event<T*>;

class AbilityPickup : public Pickup {
 public:
  static OnPickupCollected<AbilityPickup>& OnAbilityPickedUpEvent();

  const AbilityPickupInfo* info = nullptr;  // authored
  const AbilityPickupInfo* Info() const { return info; }

 protected:
  const PickupInfo* SpinInfo() const override;
  void RaiseCollected() override { OnAbilityPickedUpEvent().Raise(this); }
};

class ValuablePickup : public Pickup {
 public:
  static OnPickupCollected<ValuablePickup>& OnValuablePickedUpEvent();

  const ValuablePickupInfo* info = nullptr;  // authored
  const ValuablePickupInfo* Info() const { return info; }

 protected:
  const PickupInfo* SpinInfo() const override;
  void RaiseCollected() override { OnValuablePickedUpEvent().Raise(this); }
};

}  // namespace Korvane
