// The physics world: a frame system stepped inside the World's physics steps, after the per-step hooks
// and the animation system, on the rigid-body library underneath.
//
// One step, in order:
//  1. scene changes are taken in: new, removed and re-parented colliders, layer changes, transforms
//     moved by code (teleports: the body takes the pose, no velocity results);
//  2. kinematic moves requested since the last step are applied: the body goes to the new pose, its
//     velocity becomes the motion over the step;
//  3. the simulation runs one step of the given length (contacts are found at the new poses);
//  4. bodies write their poses back to their objects;
//  5. collider pairs that started touching are collected and delivered from a snapshot: contacts to
//     OnContactEnter, trigger overlaps to OnTriggerEnter, on the components of the body's object and of
//     the collider's own object (disabled components too: a touch is a fact about the object; inactive
//     objects hear nothing). Handlers may change layers, switch kinematic bodies to dynamic, teleport,
//     deactivate or destroy objects and change velocities; their effects count from the next step.
//
// Pairs are filtered only by the layer matrix and per-pair ignores: dynamic-any, kinematic-kinematic and
// kinematic-static pairs all report; static-static pairs never do.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

class btDefaultCollisionConfiguration;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
class btCollisionShape;

namespace Korvane {

class KorvaneDynamicsWorld;
struct OverlapFilter;

class PhysicsWorld : public FrameSystem {
 public:
  static constexpr int STEP_ORDER = 200;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world the static queries use: the newest one alive.
  static PhysicsWorld* Current();
  // The physics world that serves a scene World, if any.
  static PhysicsWorld* Of(const World& world);

  World& GetWorld() const { return world_; }
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);

  // Frame hooks.
  void FrameBegin() override;
  void PhysicsStep(float dt) override;
  int StepOrder() const override { return STEP_ORDER; }

  // Takes in scene changes now (queries do this by themselves).
  void SyncTransforms();
  // Takes in new, removed and changed colliders and bodies only.
  void SyncPending();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               QueryTriggers triggers, bool hitBackfaces);

  struct Stats {
    int bodies = 0;
    int colliders = 0;
    int touchingPairs = 0;
    int manifolds = 0;  // pairs of parts whose boxes overlap, points or none
    int64_t steps = 0;
    int64_t contactEvents = 0;
    int64_t triggerEvents = 0;
  };
  Stats GetStats() const;

  // Engine-internal: components report their life here.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  void MarkDirty(Collider& c);
  void MarkDirty(RigidBody& b);
  void TeleportBody(RigidBody& b);  // takes the body's slot pose at once
  void SetBodyInterpolated(RigidBody& b, bool on);
  void PairIgnoreChanged(Collider& a, Collider& b);

 private:
  struct Entry;
  struct Event;

  void RegisterExisting();
  void Sync(bool withChildren);
  void ResolveCollider(Collider& c);
  void Detach(Collider& c);
  void AttachStatic(Collider& c, bool trigger);
  void EnsureShape(Collider& c);
  void RebuildBody(RigidBody& b);
  void UpdateBodyTag(RigidBody& b);
  void UpdateColliderTag(Collider& c);
  void AddBodyToWorld(RigidBody& b);
  void RemoveBodyFromWorld(RigidBody& b);
  void RefreshFilter(btCollisionObject* obj);
  void SyncBodyPose(RigidBody& b, bool withChildren);
  void SyncStaticPose(Collider& c);
  void WakeAround(const Collider& c);
  void PlaceAttachedTriggers(RigidBody& b);
  void ApplyKinematicTargets(float dt);
  void WriteBack();
  void WriteInterpolated(float alpha);
  void CollectPairs();
  void Dispatch();
  void Deliver(const Event& e, bool sideA);
  void ForgetPairsOf(const Collider& c);
  void UpdateStaleAabbs();
  RigidBody* FindOwner(Collider& c) const;

  World& world_;
  Vector3 gravity_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxBox_, compoundBox_, boxCompound_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<KorvaneDynamicsWorld> dynamics_;
  std::unique_ptr<OverlapFilter> filter_;

  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<RigidBody*> dirtyBodies_;
  std::vector<RigidBody*> interpolated_;
  std::vector<btCollisionObject*> refreshQueue_;
  std::vector<Collider*> scratchColliders_;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
  uint32_t matrixVersion_ = 0;
  // What the last full pass of Sync saw: with none of it changed, casts skip the pass.
  uint64_t ownChanges_ = 1;  // registrations and queued rebuilds
  uint64_t syncedOwnChanges_ = 0;
  uint64_t syncedSceneChanges_ = 0;
  uint64_t syncedStillChanges_ = ~0ull;
  bool syncedWithChildren_ = false;
  bool aabbsStale_ = false;
  bool syncing_ = false;

  std::vector<Entry> entries_;
  struct SortKey {
    uint64_t key;
    uint32_t index;
  };
  std::vector<SortKey> sortKeys_;
  std::vector<Entry> sortedEntries_;
  std::vector<uint64_t> touching_;  // sorted pair keys touching after the last step
  std::vector<uint64_t> previousTouching_;
  std::vector<Event> events_;

  double accumulator_ = 0;
  int stepsThisFrame_ = 0;
  Stats stats_;
};

}  // namespace Korvane
