/*
 * Runs a vehicle's life on the road: spawning, driving, lane changes, collisions and the wreck.
 * While it drives, the body is kinematic and DrivingStep moves it, fed by root motion or, without
 * an animator, by the fixed step. Contacts are only recorded as they arrive;
 * CheckCollisionFrameCrash evaluates them later and decides on a crash. Crash hands the body over
 * to physics, and Spawn takes it back. Clip events arrive through Invoke and finish turns and
 * jumps.
 */
#include "game/vehicles/RoadVehicle.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/core/AnimatorParamCache.h"
#include "game/core/IVehicleHitListner.h"
#include "game/core/LayerMaskCache.h"
#include "game/damage/Damage.h"
#include "game/fx/SoundGroup.h"
#include "game/road/Lane.h"
#include "game/road/MainLanes.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/GroundedFollow.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"

namespace Korvane {
namespace {

const std::string WHEEL_COLLIDER_TAG = "WheelCollider";
constexpr float JUMP_CRASH_MAX_UP = 15.f;
constexpr float JUMP_CRASH_MAX_FORWARD = 20.f;
const Vector3 JUMP_CRASH_SPIN{5.f, 0.f, 5.f};

}  // namespace

RoadVehicle::RoadVehicleHandler& RoadVehicle::OnRoadVehicleCrashedEvent() {
  // One event shared by all road vehicles, created on first use, so it exists however early a
  // listener subscribes.
  static RoadVehicleHandler event;
  return event;
}

RoadVehicle::OnVehicleBodyCollision& RoadVehicle::OnBodyCollisionEvent() {
  static OnVehicleBodyCollision event;
  return event;
}

void RoadVehicle::OnCreate() {
  Vehicle::OnCreate();
  damage = Object().GetComponent<Korvane::Damage>();
  animator = Object().GetComponent<Animator>();
  audioSource = Object().GetComponent<AudioSource>();
}

Vector3 RoadVehicle::Velocity() const { return Rigidbody() ? Rigidbody()->Velocity() : Vector3(0); }

// Undoes what Crash and Despawn changed, so the same object can be sent out again: animator flags,
// root motion, the kinematic body, the shadow and the exhaust.
void RoadVehicle::Spawn(const Vector3& position, const Quaternion& rotation) {
  Vehicle::Spawn(position, rotation);
  crashed_ = false;
  crashCause_ = {};
  pendingCause_ = {};
  driveState = DriveState::Drive;
  if (animator) {
    animator->SetBool(AnimatorParamCache::Crashed(), false);
    animator->SetEnabled(true);
    animator->SetApplyRootMotion(true);
  }
  if (RigidBody* body = Rigidbody()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  // A push stored during the last run must not hit the vehicle in this one.
  force = Vector3(0);
  torque = Vector3(0);
  if (groundedFollow) groundedFollow->SetEnabled(true);
  StartExaustParticles();
}

void RoadVehicle::Despawn() {
  Vehicle::Despawn();
  if (animator) animator->SetEnabled(false);
  if (groundedFollow) groundedFollow->SetEnabled(false);
  // Also removes particles already in the air, whereas a crash only stops new ones.
  StopAndClearExaustParticles(StopBehavior::StopEmittingAndClear);
}

void RoadVehicle::Crash(bool playCrashSound, CrashCause cause) {
  // The crash event is raised at most once per spawn, and the first cause is kept.
  if (crashed_) return;
  crashed_ = true;
  crashCause_ = cause;
  RigidBody* body = Rigidbody();
  // Has to be read here, because the flag is cleared further down.
  if (animator && body && animator->GetBool(AnimatorParamCache::Jumped())) {
    Vector3 v = body->Velocity();
    // A velocity of (2, 22, -3) is limited to (2, 15, 0): sideways speed is kept, downward and
    // backward speed is dropped.
    body->SetVelocity(
        Vector3(v.x, Math::Clamp(v.y, 0.f, JUMP_CRASH_MAX_UP), Math::Clamp(v.z, 0.f, JUMP_CRASH_MAX_FORWARD)));
    body->SetAngularVelocity(body->AngularVelocity() + JUMP_CRASH_SPIN);
  }
  speed = 0;
  if (animator) {
    animator->SetBool(AnimatorParamCache::Crashed(), true);
    animator->SetBool(AnimatorParamCache::Jumped(), false);
    // Ends a lane change in progress, since the turn is recorded only in this parameter.
    animator->SetInteger(AnimatorParamCache::Direction(), 0);
    animator->SetApplyRootMotion(false);
  }
  if (body) {
    // From here physics moves the wreck; root motion was switched off above so that the two do not
    // compete.
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  for (ParticleSystem* p : exhaustParticles)
    if (p) p->Stop(true, StopBehavior::StopEmitting);
  // Raised after the state has changed, so listeners already see a crashed vehicle with speed 0.
  OnRoadVehicleCrashedEvent().Raise(this);
  if (playCrashSound) PlayCrashSound();
}

// Replaces an earlier stored push instead of adding to it. Nothing moves until
// TryApplyForceAndTorque runs.
void RoadVehicle::SetForceAndTorque(const Vector3& pendingForce, const Vector3& pendingTorque) {
  force = pendingForce;
  torque = pendingTorque;
}

void RoadVehicle::TryApplyForceAndTorque() {
  if (RigidBody* body = Rigidbody()) {
    // Velocity changes, mass ignored.
    if (torque != Vector3(0)) body->AddTorque(torque, ForceMode::VelocityChange);
    if (force != Vector3(0)) body->AddForce(force, ForceMode::VelocityChange);
  }
  // Cleared even without a body, so a stored push is used once at most.
  force = Vector3(0);
  torque = Vector3(0);
}

// Turns the contacts recorded since the last call into at most one crash. A contact leads to a
// crash only if it also caused body damage, which is what hitTrigger records.
void RoadVehicle::CheckCollisionFrameCrash() {
  if (!inFrameCollision) return;
  inFrameCollision = false;
  // Opens a new allowance of body collision events for the next round of contacts.
  particleCount = 0;
  if (damage) damage->ClearTriggers();
  if (!hitTrigger) return;
  hitTrigger = false;
  if (crashed_) {
    // A wreck cannot crash again, but a push stored for it still takes effect.
    TryApplyForceAndTorque();
    return;
  }
  // ForceCollisionCauseCrash is asked only if no recorded contact called for a crash; a subclass
  // can thereby crash on any damaging hit.
  if (!shouldHitsCauseCrash) shouldHitsCauseCrash = ForceCollisionCauseCrash();
  if (!shouldHitsCauseCrash) return;
  Crash(true, pendingCause_.kind == CrashCause::Kind::None ? CrashCause{CrashCause::Kind::Other} : pendingCause_);
  // Must follow Crash, which makes the body dynamic so that the push can move it.
  TryApplyForceAndTorque();
  shouldHitsCauseCrash = false;
  pendingCause_ = {};
}

float RoadVehicle::GetStoppingDistance(bool crossing) const {
  Vector3 position = Rigidbody() ? Rigidbody()->Position() : Object().Position();
  return DriveStep::StoppingDistance(position, stopPosition, driveDirection, crossing);
}

void RoadVehicle::StartExaustParticles() {
  for (ParticleSystem* p : exhaustParticles)
    if (p) p->Play();
}

void RoadVehicle::StopAndClearExaustParticles(StopBehavior stopBehavior) {
  for (ParticleSystem* p : exhaustParticles)
    if (p) p->Stop(true, stopBehavior);
}

void RoadVehicle::PlayCrashSound() {
  if (!audioSource || !crashSounds) return;
  if (const AudioClipPtr& clip = crashSounds->GetRandomSound()) audioSource->PlayOneShot(clip);
}

void RoadVehicle::PlayTurnSound() {
  if (!audioSource || !turnSounds) return;
  if (const AudioClipPtr& clip = turnSounds->GetRandomSound()) audioSource->PlayOneShot(clip);
}

void RoadVehicle::PlayWheelGrindSound() {
  // A clip on the source means that the grinding is already running, so repeated calls do not
  // restart it. StopWheelGrindSound clears the clip to allow the next start.
  if (!audioSource || !wheelGrindSounds || audioSource->Clip()) return;
  const AudioClipPtr& clip = wheelGrindSounds->GetRandomSound();
  if (!clip) return;
  audioSource->SetClip(clip);
  audioSource->Play();
}

void RoadVehicle::StopWheelGrindSound() {
  if (!audioSource) return;
  audioSource->SetClip(nullptr);
  audioSource->Stop();
}

void RoadVehicle::OnContactEnter(const Contact& contact) {
  if (!contact.other || contact.OtherObject().Layer() == LayerMaskCache::FloorLayer()) return;
  // The contact point names the exact collider that was hit, which tells a wheel from the body;
  // the contact's own collider is the fallback.
  const Collider* own = contact.pointCount > 0 ? contact.GetContact(0).thisCollider : contact.thisCollider;
  if (!own) own = contact.thisCollider;
  if (own && own->Object().CompareTag(WHEEL_COLLIDER_TAG)) return;
  // A slower touch causes no damage and sets no cause; it only marks that a contact took place.
  if (Math::Magnitude(contact.relativeVelocity) > MIN_HIT_SPEED) {
    CheckForBodyDamage(contact);
    if (auto* listener = contact.OtherObject().GetComponent<IVehicleHitListner>()) {
      if (!indestructable) shouldHitsCauseCrash = listener->CauseVehicleCrash();
      // A block that does not cause a crash fills in a missing cause but does not replace one
      // already recorded.
      if (shouldHitsCauseCrash || pendingCause_.kind == CrashCause::Kind::None) pendingCause_ = {CrashCause::Kind::Block};
      listener->OnHitByVehicle(Math::Normalized(-contact.relativeVelocity), IsPlayerVehicle());
    } else {
      if (!indestructable) shouldHitsCauseCrash = true;
      pendingCause_ = CauseOf(contact.OtherObject());
    }
  }
  inFrameCollision = true;
}

// Searches upwards from the object that was hit, since the collider may sit on a child. The first
// matching type decides, and a vehicle of no listed type is still reported as a vehicle, with kind
// None.
CrashCause RoadVehicle::CauseOf(const SceneObject& other) {
  using K = CrashCause::VehicleKind;
  const Vehicle* v = other.GetComponentInParent<Vehicle>();
  if (!v) return {CrashCause::Kind::Other};
  K kind = K::None;
  if (dynamic_cast<const PlayerVehicle*>(v)) kind = K::Player;
  else if (dynamic_cast<const ChaseVehicle*>(v)) kind = K::Chase;
  else if (dynamic_cast<const TrafficVehicle*>(v)) kind = K::Traffic;
  else if (dynamic_cast<const Train*>(v)) kind = K::Train;
  return {CrashCause::Kind::Vehicle, kind};
}

void RoadVehicle::CheckForBodyDamage(const Contact& contact) {
  if (indestructable || !damage) return;
  if (!damage->ApplyBodyDamageFromContactPoint(GetVisualDamage(), contact)) return;
  // Set only when the damage component accepted the hit; without it the contact cannot lead to a
  // crash.
  hitTrigger = true;
  // Limits the events raised between two calls of CheckCollisionFrameCrash, however many contacts
  // arrive. The damage itself is not limited.
  if (particleCount < MAX_BODY_COLLISION_EVENTS) {
    ++particleCount;
    Vector3 point = contact.pointCount > 0 ? contact.GetContact(0).point : Object().Position();
    OnBodyCollisionEvent().Raise(point);
  }
}

void RoadVehicle::OnRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) {
  DrivingStep(deltaPosition, deltaRotation);
}

void RoadVehicle::OnFixedStep() {
  // Without an animation there is no root motion to drive by: the step still runs, with none.
  if (!animator) DrivingStep(Vector3(0), Quaternion(1, 0, 0, 0));
}

void RoadVehicle::DrivingStep(const Vector3& deltaPosition, const Quaternion& deltaRotation) {
  if (crashed_) return;
  // A vehicle that has come to rest skips the step until its drive state changes.
  if (driveState == DriveState::Stop && speed <= DriveStep::MIN_MOVING_SPEED) return;
  const float dt = Time::FixedDeltaTime();
  const bool crossing = Lane() && Lane()->Crossing();
  // The distance is worked out only while stopping; in the other states 0 is passed on.
  const float d = driveState == DriveState::Stop ? GetStoppingDistance(crossing) : 0.f;
  speed = DriveStep::NextSpeed(speed, TargetSpeed(), driveState, acceleration, d, dt, decceleration);
  // Despite its name, velocity holds the displacement of this one step, which is why it is added
  // to the position below without dt.
  velocity = DriveStep::TravelDisplacement(deltaPosition, speed, dt, driveDirection, crossing);
  if (speed < DriveStep::MIN_MOVING_SPEED) return;
  RigidBody* body = Rigidbody();
  if (!body) {
    Object().SetPositionAndRotation(Object().Position() + velocity, Object().Rotation() * deltaRotation);
    return;
  }
  // The target and the step number are kept so that a turn ending within this same step can
  // replace the queued move.
  moveTarget = body->Position() + velocity;
  moveTargetRotation = body->Rotation() * deltaRotation;
  moveStep = GetWorld().FixedStepCount();
  body->MovePosition(moveTarget);
  body->MoveRotation(moveTargetRotation);
}

void RoadVehicle::OnTurnComplete(int direction) {
  Korvane::Lane* current = Lane();
  if (current) {
    // Lane numbers start at 1 and indices at 0: number 3 with direction -1 gives index 1. Number 1
    // with direction -1 gives -1, which is rejected, and the vehicle keeps its lane.
    int index = current->Number() - 1 + direction;
    auto& lanes = MainLanes::Lanes();
    if (index >= 0 && index < static_cast<int>(lanes.size())) ChangeLane(&lanes[static_cast<size_t>(index)]);
  }
  // Cleared even if no lane was changed; otherwise the vehicle would count as turning for good.
  if (animator) animator->SetInteger(AnimatorParamCache::Direction(), 0);
  RigidBody* body = Rigidbody();
  if (!body || !Lane()) return;
  // Snapped onto the new lane's centre line at road height, heading straight down the road. The
  // clip ends inside a physics step whose move may already be queued: that move is replaced, so
  // the step still goes forward and ends on the line.
  const bool queued = moveStep == GetWorld().FixedStepCount() && body->IsKinematic();
  // If the body is at z = 100 with a move to 100.5 queued, 100.5 is used, so the step loses no
  // distance.
  const Vector3 p = queued ? moveTarget : body->Position();
  const Vector3 e = Math::EulerAngles(queued ? moveTargetRotation : body->Rotation());
  const Vector3 snapped(Lane()->spawnPosition.x, 0.f, p.z);
  const Quaternion straight = Math::Euler(e.x, 0.f, e.z);
  if (queued) {
    body->MovePosition(snapped);
    body->MoveRotation(straight);
  } else {
    // With no move queued, or with a body that is no longer kinematic, the pose is set directly.
    body->SetPosition(snapped);
    body->SetRotation(straight);
  }
}

void RoadVehicle::OnJumpComplete() {
  if (animator) animator->SetBool(AnimatorParamCache::Jumped(), false);
}

// Maps an operation name and its argument to a handler, and returns false for a name it does not
// know. The name is compared by its text and must not be null.
bool RoadVehicle::Invoke(const char* operation, int argument) {
  std::string_view op(operation);
  if (op == "OnTurnComplete") {
    OnTurnComplete(argument);
    return true;
  }
  if (op == "OnJumpComplete") {
    OnJumpComplete();
    return true;
  }
  return false;
}

}  // namespace Korvane
