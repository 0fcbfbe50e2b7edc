// A box dropped by a traffic vehicle with a loose load: it tumbles off the back, slides back along
// the road towards the player and breaks when a vehicle, a rocket or the force field hits it. Every
// break is reported through one class-wide event, with whether the player's car broke it. Whether
// hitting a box may crash the striker is authored per box; the striking vehicle decides the crash.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/abilities/IForceFieldListener.h"
#include "game/abilities/IRocketListener.h"
#include "game/core/IVehicleHitListner.h"

namespace Korvane {

class BoxPlanks;
class Collider;
class RigidBody;
class SoundGroup;

class Obstacle;
// Whether the player's car hit the box, and the box.
using OnDropObstacleHit = Event<bool, Obstacle*>;

class Obstacle : public Component, public IVehicleHitListner, public IRocketListener, public IForceFieldListener {
 public:
  static OnDropObstacleHit& OnDropObstacleHitVehicle();

  // Authored.
  bool causeVehicleCrash = false;
  const SoundGroup* breakSounds = nullptr;  // played by the run loop when the box breaks
  std::vector<Collider*> colliders;
  BoxPlanks* planks = nullptr;  // optional: the break's flying planks, on an object of their own

  bool CauseVehicleCrash() const override { return causeVehicleCrash; }
  const SoundGroup* BreakSounds() const { return breakSounds; }
  RigidBody* Rigidbody() const { return rigidbody; }

  // No contacts between any of the box's colliders and any of these; nothing if either list is empty.
  void SetIgnoreColliders(const std::vector<Collider*>& ignoreColliders);

  void OnHitByVehicle(const Vector3& direction, bool isPlayer) override;
  void OnRocketHit(const Vector3& position) override;
  void OnForceFieldHit(const Vector3& position, bool& initialHit) override;

  void OnCreate() override;

 private:
  void Break(bool isPlayer);

  RigidBody* rigidbody = nullptr;
};

}  // namespace Korvane
