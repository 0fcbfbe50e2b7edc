// The shield around the player's car while the force-field ability runs: the car cannot be damaged
// and whatever the shield touches is knocked away. Every solid contact is reported through one
// class-wide event with whether it knocked something out just now, and turns the shield red for a
// moment. The shield is a kinematic body of its own on its own layer, carried by the car: its
// contacts are never the car's, and it touches neither the floor, nor pickups, nor the car.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/abilities/Ability.h"

namespace Korvane {

class AudioSource;
class Collider;
class PlayerVehicle;
class Renderer;
class RigidBody;
class SoundGroup;

// Whether the contact was the touched object's first knock-out.
using OnBarrierHit = Event<bool>;

class ForceField : public Ability {
 public:
  static OnBarrierHit& OnBarrierHitEvent();

  // Authored.
  Color color = Color(1, 1, 1, 1);     // the shield's normal colour
  Color hitColor = Color(1, 0, 0, 1);  // just after a hit
  float changeDuration = 0.3f;         // seconds the hit colour lasts
  AudioSource* humSource = nullptr;    // loops while the shield is on
  const SoundGroup* hitSounds = nullptr;
  PlayerVehicle* playerVehicle = nullptr;  // found in the scene when not set

  bool HitFlash() const { return hitFlash; }
  // The colour the shield's material shows now.
  Color CurrentColor() const;

  bool Passive() const override { return true; }
  Routine Run() override;
  void OnAbilityTrigger() override {}
  void UpdateAbilityTargets() override {}

  void OnCreate() override;
  void OnEnable() override;
  void OnContactEnter(const Contact& contact) override;

 private:
  void SetShieldColor(const Color& c);
  // The shield touches things only while it runs: parked, it would meet the parked pool members.
  void SetSolid(bool solid);

  bool hitFlash = false;
  Korvane::Renderer* renderer = nullptr;
  RigidBody* body = nullptr;
};

}  // namespace Korvane
