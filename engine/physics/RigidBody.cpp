/*
 * Drives one Bullet body from settings kept beside it, so they outlive spells as a kinematic body
 * or outside a physics world. Mass, gravity and damping settings go into Bullet at once, while a
 * change to the centre of mass or pair filtering marks the body dirty and waits for the world.
 * Velocities live in the Bullet body alone; the pose comes from Bullet or the scene object,
 * whichever changed last.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/physics/BulletGlue.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

namespace detail {
// Defined here, where the Bullet types are complete: the header only forward-declares what the
// slot's unique_ptr members must delete.
BodySlot::BodySlot() = default;
BodySlot::~BodySlot() = default;
}  // namespace detail

using glue::FromBt;
using glue::ToBt;

RigidBody::RigidBody() : maxAngularVelocity_(Physics::DEFAULT_MAX_ANGULAR_SPEED) {
  slot_.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, slot_.compound.get(), ToBt(inertia_));
  slot_.body = std::make_unique<btRigidBody>(info);
  // Without this flag Bullet overwrites the body's gravity with the world's when the body is
  // added, undoing the per-body choice made in ApplyMassProperties.
  slot_.body->setFlags(slot_.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  slot_.tag.body = this;
  slot_.body->setUserPointer(&slot_.tag);
  ApplyMassProperties();
}

RigidBody::~RigidBody() {
  if (slot_.world) slot_.world->Unregister(*this);
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetWorld())) pw->Register(*this);
}

void RigidBody::OnDisable() {
  if (slot_.world) slot_.world->Unregister(*this);
}

void RigidBody::MarkDirty() {
  slot_.dirty = true;
  if (slot_.world) slot_.world->MarkDirty(*this);
}

// The forced form is needed because a plain activate() ignores kinematic bodies.
void RigidBody::Wake() { slot_.body->activate(true); }

void RigidBody::EnsureBuilt() const {
  if (slot_.world) slot_.world->SyncPending();
}

void RigidBody::ApplyMassProperties() {
  btRigidBody* rb = slot_.body.get();
  int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  if (kinematic_) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    // Computed inertia is stored for a mass of 1, so SetMass needs no rebuild: 0.1 per unit at
    // mass 5 gives 0.5. An inertia set by content is used as it is.
    rb->setMassProps(mass_, ToBt(autoInertia_ ? unitInertia_ * mass_ : inertia_));
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  rb->setCollisionFlags(flags);  // setMassProps(0) marks the body static; kinematic is not static
  rb->updateInertiaTensor();
  Vector3 g = slot_.world ? slot_.world->Gravity() : Physics::DEFAULT_GRAVITY;
  rb->setGravity(useGravity_ && !kinematic_ ? ToBt(g) : btVector3(0, 0, 0));
  // Bullet keeps (1 - damping)^dt of the velocity over a step, so this conversion makes the decay
  // exp(-drag * dt), whatever the step length. Drag 2 becomes damping 0.865 and leaves about 37%
  // of the speed after half a second.
  rb->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

Vector3 RigidBody::StoreComputedMassProperties(const Vector3& centerOfMass, const Vector3& inertiaPerUnitMass) {
  if (autoCenterOfMass_) centerOfMass_ = centerOfMass;
  if (autoInertia_) unitInertia_ = inertiaPerUnitMass;
  return centerOfMass_;
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  btRigidBody* rb = slot_.body.get();
  // The next kinematic velocity is measured from here, not from wherever the body was a step ago.
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  ApplyMassProperties();
  Wake();
}

void RigidBody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  ApplyMassProperties();
}

void RigidBody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  // The filter reads the detection switch when a broad-phase pair is judged, so pairs that already
  // exist have to be judged again.
  slot_.refreshFilter = true;
  MarkDirty();
}

void RigidBody::SetInterpolate(bool interpolate) {
  if (interpolate_ == interpolate) return;
  interpolate_ = interpolate;
  if (slot_.world) slot_.world->SetBodyInterpolated(*this, interpolate);
}

void RigidBody::SetMass(float mass) {
  // The floor keeps the divisions by mass_ finite and stops Bullet from treating a dynamic body as
  // static, which is what zero mass means to it. NaN fails the comparison and also lands on the
  // floor.
  mass_ = mass > 1e-7f ? mass : 1e-7f;
  ApplyMassProperties();
}

void RigidBody::SetDrag(float drag) {
  drag_ = drag > 0.f ? drag : 0.f;
  ApplyMassProperties();
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = drag > 0.f ? drag : 0.f;
  ApplyMassProperties();
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = radiansPerSecond > 0.f ? radiansPerSecond : 0.f;
  slot_.body->setAngularVelocity(ToBt(LimitAngular(AngularVelocity())));
}

// ---- pose ----

Vector3 RigidBody::Position() const {
  const SceneObject& obj = Object();
  // Equal versions mean nobody has moved the object since the world last wrote or read it, so
  // Bullet's pose holds; the object itself may be showing an interpolated blend. A differing
  // version means code moved the object and its pose wins.
  if (!slot_.inWorld || obj.TransformVersion() != slot_.writtenVersion) return obj.Position();
  Vector3 p;
  Quaternion q;
  // Bullet's origin is the centre of mass. The one the frame was built with is used because
  // centerOfMass_ may already hold a value awaiting a rebuild.
  glue::ObjectPose(slot_.body->getWorldTransform(), slot_.frameCenterOfMass, p, q);
  return p;
}

Quaternion RigidBody::Rotation() const {
  const SceneObject& obj = Object();
  if (!slot_.inWorld || obj.TransformVersion() != slot_.writtenVersion) return obj.Rotation();
  return glm::normalize(FromBt(slot_.body->getWorldTransform().getRotation()));
}

void RigidBody::SetPosition(const Vector3& position) {
  // Read before the object is written, so that the physics rotation is kept rather than a blended
  // one.
  Quaternion r = Rotation();
  Object().SetPositionAndRotation(position, r);
  if (slot_.world) slot_.world->TeleportBody(*this);
}

void RigidBody::SetRotation(const Quaternion& rotation) {
  Vector3 p = Position();
  Object().SetPositionAndRotation(p, rotation);
  if (slot_.world) slot_.world->TeleportBody(*this);
}

void RigidBody::MovePosition(const Vector3& position) {
  if (!kinematic_) {
    SetPosition(position);
    return;
  }
  // Only recorded here: Position() still gives the old pose until the step applies the target, and
  // a later call before then replaces it.
  slot_.targetPosition = position;
  slot_.hasTargetPosition = true;
  Wake();
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  if (!kinematic_) {
    SetRotation(rotation);
    return;
  }
  slot_.targetRotation = rotation;
  slot_.hasTargetRotation = true;
  Wake();
}

// ---- velocities ----

Vector3 RigidBody::LimitAngular(const Vector3& w) const {
  float len = glm::length(w);
  if (len > maxAngularVelocity_ && len > 0.f) return w * (maxAngularVelocity_ / len);
  return w;
}

Vector3 RigidBody::ApplyInverseInertia(const Vector3& worldVector) const {
  Quaternion r = Rotation();
  Vector3 inertia = InertiaTensor();
  Vector3 local = glm::inverse(r) * worldVector;
  // Division happens in the body's frame, where inertia is diagonal. Zero inertia means the axis
  // cannot be spun: it yields no change instead of a division by zero.
  for (int i = 0; i < 3; ++i) local[i] = inertia[i] > 0.f ? local[i] / inertia[i] : 0.f;
  return r * local;
}

Vector3 RigidBody::Velocity() const { return FromBt(slot_.body->getLinearVelocity()); }

void RigidBody::SetVelocity(const Vector3& velocity) {
  slot_.body->setLinearVelocity(ToBt(velocity));
  if (!kinematic_) Wake();
}

Vector3 RigidBody::AngularVelocity() const { return FromBt(slot_.body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const Vector3& angularVelocity) {
  slot_.body->setAngularVelocity(ToBt(LimitAngular(angularVelocity)));
  if (!kinematic_) Wake();
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
  return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      if (kinematic_) return;
      slot_.body->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * mass_));
      Wake();
      return;
    // Worked out from mass_ rather than by Bullet's own impulse call, which would do nothing on a
    // kinematic body because its inverse mass there is zero. An impulse of 10 on mass 2 adds 5
    // m/s.
    case ForceMode::Impulse: SetVelocity(Velocity() + force / mass_); return;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + force); return;
  }
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      if (kinematic_) return;
      Vector3 t = torque;
      if (mode == ForceMode::Acceleration) {
        Quaternion r = Rotation();
        // Scales by inertia per body axis, so that Bullet's later division by inertia gives back
        // the requested angular acceleration.
        t = r * (InertiaTensor() * (glm::inverse(r) * torque));
      }
      slot_.body->applyTorque(ToBt(t));
      Wake();
      return;
    }
    case ForceMode::Impulse: SetAngularVelocity(AngularVelocity() + ApplyInverseInertia(torque)); return;
    case ForceMode::VelocityChange: SetAngularVelocity(AngularVelocity() + torque); return;
  }
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  Vector3 arm = worldPoint - WorldCenterOfMass();
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      if (kinematic_) return;
      Vector3 f = mode == ForceMode::Force ? force : force * mass_;
      slot_.body->applyForce(ToBt(f), ToBt(arm));
      Wake();
      return;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // Scaling by mass makes the linear change exactly the requested one, while the spin still
      // depends on mass, arm and inertia.
      Vector3 impulse = mode == ForceMode::Impulse ? force : force * mass_;
      Vector3 v = Velocity() + impulse / mass_;
      Vector3 w = AngularVelocity() + ApplyInverseInertia(glm::cross(arm, impulse));
      SetVelocity(v);
      SetAngularVelocity(w);
      return;
    }
  }
}

// ---- sleep ----

void RigidBody::Sleep() {
  btRigidBody* rb = slot_.body.get();
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  // Forces added earlier would otherwise still act if the body were woken before the next step.
  rb->clearForces();
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() { Wake(); }

bool RigidBody::IsSleeping() const { return slot_.body->getActivationState() == ISLAND_SLEEPING; }

// ---- mass distribution ----

Vector3 RigidBody::WorldCenterOfMass() const {
  EnsureBuilt();
  return Position() + Rotation() * centerOfMass_;
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
  autoCenterOfMass_ = false;
  centerOfMass_ = local;
  // Needs a rebuild, unlike an inertia change, because the collider shapes are placed relative to
  // the centre of mass.
  MarkDirty();
}

void RigidBody::ResetCenterOfMass() {
  autoCenterOfMass_ = true;
  MarkDirty();
}

void RigidBody::SetInertiaTensor(const Vector3& diagonal) {
  autoInertia_ = false;
  inertia_ = glm::max(diagonal, Vector3(0));
  ApplyMassProperties();
}

void RigidBody::ResetInertiaTensor() {
  autoInertia_ = true;
  // unitInertia_ is not refreshed while content's value is in force, so it may be out of date and
  // must be computed again.
  MarkDirty();
}

}  // namespace Korvane
