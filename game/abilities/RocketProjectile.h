// One rocket of the launcher: flies ahead along the road, speeding up, sinks to a set height over
// the ground and flies level, and explodes on the first solid thing it enters. Every projectile
// reports its explosions through one class-wide event, which the run loop turns into score, a
// camera shake and the blast's effects. Projectiles are pooled by their launcher and only parked.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;
class Collider;
class ParticleSystem;
class Renderer;
class RigidBody;
class SoundGroup;

// The explosion's world position.
using OnRocketHit = Event<Vector3>;

class RocketProjectile : public Component {
 public:
  static OnRocketHit& OnRocketHitEvent();

  static constexpr float START_SPEED = 50.f;  // m/s, at every spawn
  static constexpr float GROUND_RAY_LENGTH = 15.f;
  static constexpr float SINK_PITCH = 5.f;  // degrees nose down while above its height

  // Authored.
  float lifeTime = 5;              // seconds a projectile flies before it vanishes
  float groundDistanceTarget = 5;  // height above the floor at which it levels out
  float maxSpeed = 100;
  float acceleration = 5;                   // m/s added per physics step
  ParticleSystem* fireParticles = nullptr;   // the launch flame and the trail
  ParticleSystem* blastParticles = nullptr;  // the blast, played where the rocket strikes
  const SoundGroup* fireSounds = nullptr;
  const SoundGroup* explosionSounds = nullptr;

  bool IsActive() const { return isActive; }
  float Speed() const { return speed; }
  float FlightTime() const { return time; }
  bool OverGroundTarget() const { return overGroundTarget; }

  void Spawn(const Vector3& position);
  void Despawn(bool playExplosionSound);

  void OnCreate() override;
  void OnFixedStep() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  bool isActive = false;  // in flight

 private:
  void PlayFrom(const SoundGroup* sounds);

  float speed = START_SPEED;
  float time = 0;
  bool overGroundTarget = false;
  RigidBody* rigidbody = nullptr;
  Renderer* renderer = nullptr;
  AudioSource* audioSource = nullptr;
};

}  // namespace Korvane
