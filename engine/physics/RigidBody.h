// A rigid body: makes its object and the colliders below it (down to the next body) move under physics.
// Dynamic bodies are simulated; kinematic ones are moved by code and push dynamic ones aside. A kinematic
// body's velocity reads as its motion in the last step; a velocity set on it is kept if it turns dynamic
// before the next step. Moving the object's transform teleports the body: that is not motion.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace Korvane {

namespace detail {

// Bookkeeping of the physics world; engine-internal.
struct BodySlot {
  PhysicsWorld* world = nullptr;
  int worldIndex = -1;
  bool inWorld = false;
  bool dirty = true;             // compound and mass must be rebuilt
  bool queued = false;
  bool refreshFilter = false;    // broad-phase pairs must be re-filtered
  std::vector<Collider*> solids;    // compound children, in child order
  std::vector<Collider*> triggers;  // trigger volumes riding on the body
  uint64_t writtenVersion = 0;   // transform version after the world last wrote or read it
  Vector3 frameCenterOfMass{0};  // centre of mass the simulation frame was built with
  Vector3 scale{1};
  bool hasTargetPosition = false, hasTargetRotation = false;
  Vector3 targetPosition{0};
  Quaternion targetRotation{1, 0, 0, 0};
  bool moved = false;            // kinematic move applied in the current step
  Vector3 preStepVelocity{0};
  Vector3 previousPosition{0}, currentPosition{0};
  Quaternion previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
  int interpolationIndex = -1;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  BodySlot();
  ~BodySlot();
};

}  // namespace detail

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Kind and switches.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);  // turning dynamic wakes the body and keeps its velocity
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);  // off: no contacts, triggers or cast hits
  bool Interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate);  // the transform shows a blend of the last two steps
  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  // Pose of the body (its object's origin), as physics has it.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Teleports, in effect at once: no velocity results, contacts are found at the new pose next step.
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  // Kinematic moves within the next step; the velocity reads as the motion. Dynamic bodies teleport.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // Velocities, world space, metres and radians per second.
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  // Forces and velocity changes. Kinematic bodies ignore forces but take velocity changes and
  // impulses into their stored velocity, so that a body turning dynamic keeps them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // Sleep: a sleeping body is not simulated until woken (by code, or by a moving body touching it).
  void Sleep();  // also zeroes the velocities
  void WakeUp();
  bool IsSleeping() const;

  // Mass distribution, in the body's frame (object rotation, metres). Computed from the colliders
  // until set; Reset returns to the computed values.
  Vector3 CenterOfMass() const {
    EnsureBuilt();
    return centerOfMass_;
  }
  Vector3 WorldCenterOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 InertiaTensor() const {
    EnsureBuilt();
    return autoInertia_ ? unitInertia_ * mass_ : inertia_;
  }
  void SetInertiaTensor(const Vector3& diagonal);
  void ResetInertiaTensor();

  detail::BodySlot& Slot() { return slot_; }
  const detail::BodySlot& Slot() const { return slot_; }
  // Engine-internal: the world recomputes mass properties through these.
  bool AutoCenterOfMass() const { return autoCenterOfMass_; }
  bool AutoInertia() const { return autoInertia_; }
  // Returns the centre of mass in effect: the computed one unless content set its own.
  Vector3 StoreComputedMassProperties(const Vector3& centerOfMass, const Vector3& inertiaPerUnitMass);
  void ApplyMassProperties();  // pushes mass, inertia, gravity and damping into the simulation body

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 LimitAngular(const Vector3& w) const;
  void EnsureBuilt() const;  // mass properties wait for the world to take in new colliders
  Vector3 ApplyInverseInertia(const Vector3& worldVector) const;
  void MarkDirty();
  void Wake();

  bool kinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  bool interpolate_ = false;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_;
  bool autoCenterOfMass_ = true;
  bool autoInertia_ = true;
  Vector3 centerOfMass_{0};
  Vector3 inertia_{0.1f};      // set by content
  Vector3 unitInertia_{0.1f};  // computed from the colliders, for a mass of 1
  detail::BodySlot slot_;
};

}  // namespace Korvane
