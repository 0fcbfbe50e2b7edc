// A box dropped by a cargo-carrying traffic vehicle. It breaks when a vehicle, a rocket or the
// force field hits it, and every box reports its break through one class-wide event, with whether
// it was the player's car that hit it, so the run loop can take score and show the break.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/IVehicleHitListner.h"

namespace Korvane {

class Collider;
class RigidBody;
class SoundGroup;
class Obstacle;

// Whether the player's car hit it, and the box.
using OnDropObstacleHit = Event<bool, Obstacle*>;

class Obstacle : public Component, public IVehicleHitListner {
 public:
  static OnDropObstacleHit& OnDropObstacleHitVehicle();

  // Authored.
  bool causeVehicleCrash = false;
  const SoundGroup* breakSounds = nullptr;
  std::vector<Collider*> colliders;

  bool CauseVehicleCrash() const override { return causeVehicleCrash; }
  const SoundGroup* BreakSounds() const { return breakSounds; }
  RigidBody* Rigidbody() const { return rigidbody; }

  // A box breaks once through vehicles: a hit on a box already put away does nothing.
  void OnHitByVehicle(const Vector3& direction, bool isPlayer) override;
  virtual void OnRocketHit(const Vector3& position);
  // initialHit reports whether this contact broke the box.
  virtual void OnForceFieldHit(const Vector3& position, bool& initialHit);

  // Contacts between each of the box's colliders and each of these are ignored.
  void SetIgnoreColliders(const std::vector<Collider*>& ignoreColliders);

  void OnCreate() override;

 protected:
  RigidBody* rigidbody = nullptr;  // own, found at creation
};

}  // namespace Korvane
