// A vehicle that drives along a lane by root motion: lane changes and jumps are animation clips
// that call back at their end, the forward motion comes from the speed. It collides, takes body
// damage and crashes, turning its body into a free dynamic one until it goes back to its pool.
// The player's car, traffic and police derive from it.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "game/skins/ISkinable.h"
#include "game/vehicles/Vehicle.h"

namespace Korvane {

class Animator;
class AudioSource;
class Damage;
class GroundedFollow;
class ParticleSystem;
class SoundGroup;
enum class StopBehavior : uint8_t;
namespace Data {
class VisualDamage;
}

// What crashed a road vehicle. Recorded before the crash event is raised, so a listener reads it
// from the vehicle; it stays until the vehicle is spawned again.
struct CrashCause {
  enum class Kind : uint8_t { None, Block, Vehicle, TyreBurst, Rocket, ForceField, Other };
  enum class VehicleKind : uint8_t { None, Player, Traffic, Chase, Train };
  Kind kind = Kind::None;
  VehicleKind vehicle = VehicleKind::None;  // for Kind::Vehicle: which kind of vehicle was struck
};

class RoadVehicle : public Vehicle, public ISkinable {
 public:
  using RoadVehicleHandler = Event<RoadVehicle*>;
  using OnVehicleBodyCollision = Event<Vector3>;
  // Class-wide: shared by every road vehicle.
  static RoadVehicleHandler& OnRoadVehicleCrashedEvent();
  static OnVehicleBodyCollision& OnBodyCollisionEvent();

  // Contacts slower than this neither damage nor set up a crash.
  static constexpr float MIN_HIT_SPEED = 3.f;
  // Body-collision events raised between two per-frame checks, at most.
  static constexpr int MAX_BODY_COLLISION_EVENTS = 3;

  // Authored on the template.
  const SoundGroup* wheelGrindSounds = nullptr;  // looped while a tyreless wheel scrapes
  const SoundGroup* turnSounds = nullptr;
  const SoundGroup* crashSounds = nullptr;
  GroundedFollow* groundedFollow = nullptr;  // optional ground shadow
  bool canNudge = false;
  std::vector<ParticleSystem*> exhaustParticles;

  bool indestructable = false;  // set by the force field: no body damage, no crash set-up
  Vector3 stopPosition{0};      // where to come to rest while driveState is Stop

  bool CanNudge() const { return canNudge; }
  bool Crashed() const { return crashed_; }
  Korvane::Renderer* Renderer() const override { return Vehicle::Renderer(); }
  Animator* GetAnimator() const { return animator; }
  Korvane::Damage* GetDamage() const { return damage; }
  AudioSource* GetAudioSource() const { return audioSource; }
  // The body's velocity (zero without a body).
  Vector3 Velocity() const;

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;

  // `cause` is recorded before the crash event goes out; a second crash changes nothing.
  void Crash(bool playCrashSound, CrashCause cause = {CrashCause::Kind::Other});
  const CrashCause& GetCrashCause() const { return crashCause_; }
  void SetForceAndTorque(const Vector3& pendingForce, const Vector3& pendingTorque);
  void TryApplyForceAndTorque();
  const Vector3& PendingForce() const { return force; }
  const Vector3& PendingTorque() const { return torque; }
  // The per-frame resolution of the contacts since the last frame; first thing in every concrete
  // vehicle's per-frame step.
  void CheckCollisionFrameCrash();
  float GetStoppingDistance(bool crossing) const;

  void StartExaustParticles();
  void StopAndClearExaustParticles(StopBehavior stopBehavior);
  void PlayCrashSound();
  void PlayTurnSound();
  void PlayWheelGrindSound();
  void StopWheelGrindSound();

  // End events of the lane-change and jump clips.
  virtual void OnTurnComplete(int direction);
  virtual void OnJumpComplete();

  virtual bool ForceCollisionCauseCrash() const = 0;
  virtual bool IsPlayerVehicle() const = 0;
  virtual Data::VisualDamage* GetVisualDamage() = 0;

  void OnCreate() override;
  void OnContactEnter(const Contact& contact) override;
  void OnRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) override;
  void OnFixedStep() override;
  bool Invoke(const char* operation, int argument) override;

 protected:
  void CheckForBodyDamage(const Contact& contact);
  // Once per physics step: speed towards the target (or down to the stop position) and the move.
  void DrivingStep(const Vector3& deltaPosition, const Quaternion& deltaRotation);

  Animator* animator = nullptr;
  Korvane::Damage* damage = nullptr;
  AudioSource* audioSource = nullptr;
  bool crashed_ = false;
  Vector3 force{0};
  Vector3 torque{0};
  bool inFrameCollision = false;
  bool hitTrigger = false;
  bool shouldHitsCauseCrash = false;
  int particleCount = 0;

 private:
  static CrashCause CauseOf(const SceneObject& other);
  CrashCause crashCause_;
  CrashCause pendingCause_;  // of the hit that set up the crash
  // The kinematic move queued by the driving step, and the physics step it belongs to.
  Vector3 moveTarget{0};
  Quaternion moveTargetRotation{1, 0, 0, 0};
  int64_t moveStep = -1;
};

}  // namespace Korvane
