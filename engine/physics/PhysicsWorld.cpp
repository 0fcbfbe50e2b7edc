// The physics world's life, registration and stepping.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldParts.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

namespace physics_parts {

// Drops points between colliders that may not meet and gives points their colliders' own surfaces.
void RefineManifold(btPersistentManifold* m) {
  const ObjectTag* ta = TagOf(m->getBody0());
  const ObjectTag* tb = TagOf(m->getBody1());
  bool filter = ta->mixed || tb->mixed;
  bool materials = ta->customMaterial || tb->customMaterial;
  // Runs from the last point down, because removing a point moves the last one into its place.
  // With four points, dropping point 1 puts point 3 there, which has already been checked; an
  // upward loop would skip it.
  for (int i = m->getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = m->getContactPoint(i);
    // For a compound body the point's index tells which child shape was hit, so one manifold can
    // hold points of several colliders and each point is looked up by itself.
    Collider* ca = ColliderOf(ta, p.m_index0);
    Collider* cb = ColliderOf(tb, p.m_index1);
    // A point with an unresolved side keeps the values it came with.
    if (!ca || !cb) continue;
    if (filter && !ChildAllowed(*ca, *cb)) {
      m->removeContactPoint(i);
      continue;
    }
    // The combined values start out per body. Where either side has its own material they are
    // replaced per point: friction 0.6 against 0.2 gives 0.4.
    if (materials) {
      const PhysicsMaterial& ma = ca->EffectiveMaterial();
      const PhysicsMaterial& mb = cb->EffectiveMaterial();
      p.m_combinedFriction = (ma.friction + mb.friction) * 0.5f;
      p.m_combinedRestitution = (ma.bounciness + mb.bounciness) * 0.5f;
    }
  }
}

}  // namespace physics_parts

namespace {

// Slack for rounding in the accumulator: with a fixed step of 0.02, 0.01999995 still counts as a
// full step instead of waiting another frame.
constexpr float kStepEpsilon = 1e-7f;

// Every living world in order of creation, so the newest is at the back. A function-local static
// is made on first use, whatever the order of static initialisation elsewhere.
std::vector<PhysicsWorld*>& Worlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

// Replaces the library's default, which multiplies the two values: 0.6 against 0.6 stays 0.6 here
// instead of falling to 0.36.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Called for each pair whose boxes overlap. Returning before the default callback means no
// algorithm is made or run for a pair that may not meet.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!PairAllowed(TagOf(oa), TagOf(ob))) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A kinematic body against a static collider on a quiet layer: no points (see Physics.h). The manifold
// is still made and dropped with the pair, as the library does, so the order of every other manifold,
// which the solver follows, stays the same.
bool QuietPair(const btCollisionObject* a, const btCollisionObject* b) {
  uint32_t quiet = Physics::QuietForKinematicsMask();
  if (quiet == 0) return false;
  // Exactly one side has to be static; equal answers mean two moving objects or two static ones.
  if (a->isStaticObject() == b->isStaticObject()) return false;
  const btCollisionObject* still = a->isStaticObject() ? a : b;
  const btCollisionObject* moving = still == a ? b : a;
  if (!moving->isKinematicObject() || still->isKinematicObject()) return false;
  const ObjectTag* tag = TagOf(still);
  // The static side's layers must all be quiet: bits 0110 under mask 1110 pass, 0011 does not
  // because bit 0 is outside the mask. An object with no layer bits would pass the subset test
  // trivially, so it is ruled out first.
  return tag && tag->layerBits != 0 && (tag->layerBits & ~quiet) == 0;
}

// The library's box test with a quiet-pair shortcut. It keeps its own pointer to the pair's
// manifold so that leftover points can be seen and cleared without running the test.
class BoxBoxAlgorithm : public btBoxBoxCollisionAlgorithm {
 public:
  BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b)
      : btBoxBoxCollisionAlgorithm(nullptr, ci, a, b) {
    static btManifoldArray own;  // keeps its capacity: one allocation for the process
    own.resize(0);
    // The base class does not expose its manifold directly, but lists it here when it owns one. If
    // it made none, the list stays empty and manifold_ is null, which the later uses check for.
    getAllContactManifolds(own);
    manifold_ = own.size() > 0 ? own[0] : nullptr;
  }
  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (QuietPair(a->getCollisionObject(), b->getCollisionObject())) {
      // Points made before the body turned kinematic would otherwise linger as a contact.
      if (manifold_ && manifold_->getNumContacts() > 0) manifold_->clearManifold();
      return;
    }
    btBoxBoxCollisionAlgorithm::processCollision(a, b, info, result);
  }

  // Lets the compound test below notice points that still have to be cleared.
  bool HasPoints() const { return manifold_ && manifold_->getNumContacts() > 0; }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
      // The dispatcher owns this memory and takes it back after running the destructor, so the
      // object is built in place and must never be deleted directly.
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
      return new (memory) BoxBoxAlgorithm(ci, a, b);
    }
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
};

// A body's compound against a box. For a kinematic body on a quiet floor the library's test only
// keeps a part pair for each part whose box overlaps the floor's, each making no points; when the
// pairs kept are already exactly those, the test would change nothing and is skipped. The check reads
// the boxes the library's test reads, so it decides exactly as the test would. Driven traffic mostly
// finds it so; a part arriving at or leaving the floor runs the library's test.
class CompoundAlgorithm : public btCompoundCollisionAlgorithm {
 public:
  CompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                    const btCollisionObjectWrapper* b, bool swapped)
      : btCompoundCollisionAlgorithm(ci, a, b, swapped) {}

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    // Unchanging expects the compound first. When the pair was registered as box against compound,
    // the wrappers arrive the other way round and are exchanged here.
    if (Unchanging(m_isSwapped ? b : a, m_isSwapped ? a : b, *result)) return;
    btCompoundCollisionAlgorithm::processCollision(a, b, info, result);
  }

  // Swapped is fixed by the registration: false for compound against box, true for box against
  // compound.
  template <bool Swapped>
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundAlgorithm));
      return new (memory) CompoundAlgorithm(ci, a, b, Swapped);
    }
  };

 private:
  // True only if the library's test would leave the part pairs as they are. Every doubtful case
  // returns false, which costs time but not correctness, since the full test then runs.
  bool Unchanging(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* floor,
                  const btManifoldResult& result) const {
    // A distance threshold makes the library grow the boxes it compares, and a child-pair callback
    // can reject parts. The plain box comparison below models neither.
    if (result.m_closestPointDistanceThreshold != 0 || gCompoundChildShapePairCallback) return false;
    if (!QuietPair(compound->getCollisionObject(), floor->getCollisionObject())) return false;
    auto* shape = static_cast<const btCompoundShape*>(compound->getCollisionShape());
    const int parts = m_childCollisionAlgorithms.size();
    // With a tree the library picks parts by another route, and a changed revision means its list
    // of part pairs is due to be rebuilt. Equal counts also keep the index below valid for both
    // lists.
    if (shape->getDynamicAabbTree() || shape->getUpdateRevision() != m_compoundShapeRevision ||
        parts != shape->getNumChildShapes())
      return false;
    btVector3 floorMin, floorMax;
    floor->getCollisionShape()->getAabb(floor->getWorldTransform(), floorMin, floorMax);
    const btTransform& frame = compound->getWorldTransform();
    for (int i = 0; i < parts; ++i) {
      const btCollisionShape* part = shape->getChildShape(i);
      // Every part a box: its pair with the floor is a quiet box pair.
      if (part->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
      btVector3 partMin, partMax;
      part->getAabb(frame * shape->getChildTransform(i), partMin, partMax);
      const btCollisionAlgorithm* pair = m_childCollisionAlgorithms[i];
      // Overlap and an existing pair must agree. An overlapping part without a pair needs one
      // made, and a pair without overlap needs dropping; both are left to the library's test.
      if (TestAabbAgainstAabb2(partMin, partMax, floorMin, floorMax) != (pair != nullptr)) return false;
      // The cast holds because both shapes are boxes, and the create function registered for box
      // against box makes this type. Remaining points force the full test, which reaches the box
      // algorithm and clears them.
      if (pair && static_cast<const BoxBoxAlgorithm*>(pair)->HasPoints()) return false;
    }
    return true;
  }
};

// Algorithms come from the dispatcher's pool, whose slots fit the library's largest own algorithm.
constexpr size_t kPoolSlot = std::max({sizeof(btConvexConvexAlgorithm), sizeof(btConvexConcaveCollisionAlgorithm),
                                       sizeof(btCompoundCollisionAlgorithm),
                                       sizeof(btCompoundCompoundCollisionAlgorithm)});
// The pool hands out slots of one size, so a larger object would run into its neighbour. Adding
// fields to either class can trip these checks.
static_assert(sizeof(BoxBoxAlgorithm) <= kPoolSlot);
static_assert(sizeof(CompoundAlgorithm) <= kPoolSlot);

}  // namespace

// ---- life ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world), gravity_(Physics::Gravity()) {
  // These callbacks are globals of the library, shared by every world in the process; each world
  // sets the same two functions.
  gCalculateCombinedFrictionCallback = AverageFriction;
  gCalculateCombinedRestitutionCallback = AverageRestitution;
  // The pools are written through when made, so every slot is resident memory. A road holds about 800
  // manifolds at its busiest (up to eight times the shipped traffic); past a full pool the library
  // allocates, so the pools keep room for two and a half times that.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 2048;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(NearCallback);
  // The dispatcher stores plain pointers to the create functions, so the world owns them.
  // Registering after the dispatcher is built replaces the entries it took from the configuration.
  boxBox_ = std::make_unique<BoxBoxAlgorithm::CreateFunc>();
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
  // Both orders are registered because the dispatcher looks up the pair by the shape types as they
  // come.
  compoundBox_ = std::make_unique<CompoundAlgorithm::CreateFunc<false>>();
  boxCompound_ = std::make_unique<CompoundAlgorithm::CreateFunc<true>>();
  dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, compoundBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, boxCompound_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The library's world keeps plain pointers to the parts passed in and to the body list, so all
  // of them must outlive it.
  dynamics_ = std::make_unique<KorvaneDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(),
                                                     &bodies_);
  dynamics_->setGravity(ToBt(gravity_));
  // Sleeping and static objects keep their boxes; moved ones are updated where they move.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<OverlapFilter>();
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  matrixVersion_ = Physics::MatrixVersion();
  entries_.reserve(4096);
  sortKeys_.reserve(4096);
  sortedEntries_.reserve(4096);
  touching_.reserve(4096);
  previousTouching_.reserve(4096);
  events_.reserve(2048);  // a pile-up of crates and wrecks can pass 512 touching pairs in one step
  // Work lists sized for a whole road's worth of bodies, so a busy retry does not grow them mid-run.
  dirtyColliders_.reserve(1024);
  dirtyBodies_.reserve(512);
  interpolated_.reserve(256);
  refreshQueue_.reserve(1024);
  scratchColliders_.reserve(256);
  Worlds().push_back(this);
  world_.AddSystem(this);
  // Picks up components that were already active before this world existed.
  RegisterExisting();
}

PhysicsWorld::~PhysicsWorld() {
  // Leaves the system list and the world list first, so that neither the scene nor Current() and
  // Of() can reach a world half taken down.
  world_.RemoveSystem(this);
  std::erase(Worlds(), this);
  for (Collider* c : colliders_) {
    // The slots belong to the components, which can outlive this world. They are reset so that a
    // later Unregister or MarkDirty does not follow a dead pointer, and another world can take
    // them.
    Detach(*c);
    ColliderSlot& s = c->Slot();
    s.world = nullptr;
    s.worldIndex = -1;
    s.queued = false;
  }
  for (RigidBody* b : bodies_) {
    detail::BodySlot& s = b->Slot();
    if (s.inWorld) RemoveBodyFromWorld(*b);
    // Removing from the end avoids shifting other children into the gap.
    while (s.compound->getNumChildShapes() > 0)
      s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    s.solids.clear();
    s.triggers.clear();
    s.world = nullptr;
    s.worldIndex = -1;
    s.queued = false;
    s.interpolationIndex = -1;
  }
  // Destroyed explicitly while the dispatcher and broadphase still exist, since the library's
  // world uses both to clean up its remaining objects.
  dynamics_.reset();
}

// The most recently made world still alive, or null when there is none.
PhysicsWorld* PhysicsWorld::Current() { return Worlds().empty() ? nullptr : Worlds().back(); }

PhysicsWorld* PhysicsWorld::Of(const World& world) {
  auto& ws = Worlds();
  // Searches from the newest, so if two physics worlds serve the same scene world the later one is
  // returned.
  for (auto it = ws.rbegin(); it != ws.rend(); ++it)
    if (&(*it)->world_ == &world) return *it;
  return nullptr;
}

void PhysicsWorld::RegisterExisting() {
  // Two passes, bodies first: FindOwner accepts only registered bodies, and a body registered
  // after its colliders would have to mark them all dirty again.
  for (Component* c : world_.AllComponents()) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* b = dynamic_cast<RigidBody*>(c)) Register(*b);
  }
  for (Component* c : world_.AllComponents()) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* col = dynamic_cast<Collider*>(c)) Register(*col);
  }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  // The library stores gravity per body and passes over sleeping ones when the world's value
  // changes, so each registered body is refreshed.
  for (RigidBody* b : bodies_) b->ApplyMassProperties();
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
  // The copied stats carry the running figures; the counts below are read at the moment of the
  // call.
  Stats s = stats_;
  s.bodies = static_cast<int>(bodies_.size());
  s.colliders = static_cast<int>(colliders_.size());
  s.touchingPairs = static_cast<int>(touching_.size());
  s.manifolds = dispatcher_->getNumManifolds();
  return s;
}

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
  ++ownChanges_;
  c.Object().WatchTransform();
  ColliderSlot& s = c.Slot();
  if (s.world == this) return;
  // A slot can name only one world, so a collider coming from another is taken out there before
  // its fields are reused.
  if (s.world) s.world->Unregister(c);
  s.world = this;
  s.worldIndex = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  s.placement = Placement::None;
  s.owner = nullptr;
  // Must follow the assignment of s.world, because MarkDirty ignores colliders of other worlds.
  // The collider is only queued here, not yet placed.
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
  ++ownChanges_;
  ColliderSlot& s = c.Slot();
  if (s.world != this) return;
  Detach(c);
  ForgetPairsOf(c);
  size_t i = static_cast<size_t>(s.worldIndex);
  // Removal without shifting: taking B out of A, B, C, D moves D to index 1 and updates its stored
  // index. If c is itself the last, it is assigned to itself, which is why its own index is reset
  // only afterwards.
  colliders_[i] = colliders_.back();
  colliders_[i]->Slot().worldIndex = static_cast<int>(i);
  colliders_.pop_back();
  // The queue holds plain pointers, so an entry must not outlive the registration. The flag spares
  // the search when there is none.
  if (s.queued) std::erase(dirtyColliders_, &c);
  s.queued = false;
  s.world = nullptr;
  s.worldIndex = -1;
}

void PhysicsWorld::Register(RigidBody& b) {
  ++ownChanges_;
  b.Object().WatchTransform();
  detail::BodySlot& s = b.Slot();
  if (s.world == this) return;
  if (s.world) s.world->Unregister(b);
  s.world = this;
  s.worldIndex = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  b.ApplyMassProperties();
  // Recorded after registration, taking the body's present pose as both ends of the blend.
  if (b.Interpolate()) SetBodyInterpolated(b, true);
  MarkDirty(b);
  // Colliders below may have belonged to a body farther up, or been static.
  scratchColliders_.clear();
  b.Object().GetComponentsInChildren<Collider>(scratchColliders_, true);
  for (Collider* c : scratchColliders_)
    if (c->Slot().world == this) MarkDirty(*c);
}

void PhysicsWorld::Unregister(RigidBody& b) {
  ++ownChanges_;
  detail::BodySlot& s = b.Slot();
  if (s.world != this) return;
  // The body leaves the library's world before its compound is emptied, so the world never holds a
  // body whose shape is being taken apart.
  if (s.inWorld) RemoveBodyFromWorld(b);
  for (Collider* c : s.solids) {
    ColliderSlot& cs = c->Slot();
    cs.placement = Placement::None;
    cs.owner = nullptr;
    cs.ownerIndex = -1;
    ForgetPairsOf(*c);
    // The colliders stay registered and are queued again, so they can be given to a body farther
    // up or become static.
    MarkDirty(*c);
  }
  for (Collider* c : s.triggers) {
    ColliderSlot& cs = c->Slot();
    // Each trigger has a collision object of its own. It has a broadphase handle only while it is
    // in the library's world, so one that was never added is not removed.
    if (cs.object && cs.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(cs.object.get());
    cs.placement = Placement::None;
    cs.owner = nullptr;
    cs.ownerIndex = -1;
    ForgetPairsOf(*c);
    MarkDirty(*c);
  }
  s.solids.clear();
  s.triggers.clear();
  while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
  SetBodyInterpolated(b, false);
  size_t i = static_cast<size_t>(s.worldIndex);
  bodies_[i] = bodies_.back();
  bodies_[i]->Slot().worldIndex = static_cast<int>(i);
  bodies_.pop_back();
  if (s.queued) std::erase(dirtyBodies_, &b);
  s.queued = false;
  // Leaves the body marked as needing a rebuild, since its compound is now empty.
  s.dirty = true;
  s.world = nullptr;
  s.worldIndex = -1;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  ColliderSlot& s = c.Slot();
  if (s.world != this) return;
  ++ownChanges_;
  s.dirty = true;
  // The queued flag keeps each collider in the list at most once, however often it is marked; the
  // unregister path relies on this staying in step with the list.
  if (!s.queued) {
    s.queued = true;
    dirtyColliders_.push_back(&c);
  }
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.world != this) return;
  ++ownChanges_;
  s.dirty = true;
  if (!s.queued) {
    s.queued = true;
    dirtyBodies_.push_back(&b);
  }
}

void PhysicsWorld::SetBodyInterpolated(RigidBody& b, bool on) {
  ++ownChanges_;
  detail::BodySlot& s = b.Slot();
  if (on && s.interpolationIndex < 0) {
    s.interpolationIndex = static_cast<int>(interpolated_.size());
    interpolated_.push_back(&b);
    // Both ends of the blend start at the current pose, so the first frames do not sweep in from
    // an old position.
    s.previousPosition = s.currentPosition = b.Position();
    s.previousRotation = s.currentRotation = b.Rotation();
  } else if (!on && s.interpolationIndex >= 0) {
    size_t i = static_cast<size_t>(s.interpolationIndex);
    interpolated_[i] = interpolated_.back();
    interpolated_[i]->Slot().interpolationIndex = static_cast<int>(i);
    interpolated_.pop_back();
    s.interpolationIndex = -1;
  }
}

void PhysicsWorld::PairIgnoreChanged(Collider& a, Collider& b) {
  MarkDirty(a);
  MarkDirty(b);
}

RigidBody* PhysicsWorld::FindOwner(Collider& c) const {
  // Starts at the collider's own object and climbs, so the nearest registered body wins. A body
  // not registered here is passed over in favour of one farther up; null means no body owns the
  // collider.
  for (SceneObject* o = c.ObjectPtr(); o; o = o->Parent()) {
    for (const auto& comp : o->Components()) {
      auto* rb = dynamic_cast<RigidBody*>(comp.get());
      if (rb && !rb->IsDestroyed() && rb->Slot().world == this) return rb;
    }
  }
  return nullptr;
}

// ---- the step ----

void PhysicsWorld::FrameBegin() {
  stepsThisFrame_ = 0;
  bool running = Time::TimeScale() > 0.f;
  if (running) accumulator_ += Time::DeltaTime();
  float fixed = Time::FixedDeltaTime();
  // Decides whether a step is due this frame. With a fixed step of 0.02 and frames of 0.008 the
  // accumulator reads 0.008, 0.016, 0.024: the first two frames blend here at 0.4 and 0.8, the
  // third leaves the blend to PhysicsStep.
  bool willStep = running && accumulator_ + kStepEpsilon >= fixed;
  if (!willStep && !interpolated_.empty())
    WriteInterpolated(fixed > 0.f ? static_cast<float>(accumulator_ / fixed) : 1.f);
}

void PhysicsWorld::PhysicsStep(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative values.
  if (!(dt > 0.f)) return;
  Sync(true);
  ApplyKinematicTargets(dt);
  // Triggers follow after the kinematic targets, so they are placed at the pose their body has in
  // this step.
  for (RigidBody* b : bodies_)
    if (!b->Slot().triggers.empty()) PlaceAttachedTriggers(*b);
  // Zero substeps tells the library to advance by exactly dt once, without its own time
  // accumulator; dividing time into fixed steps is done by this class and its caller.
  dynamics_->stepSimulation(dt, 0, dt);
  ++stats_.steps;
  aabbsStale_ = true;
  // Poses are written before Dispatch runs, so objects that are not interpolated already stand
  // where the step left them.
  WriteBack();
  CollectPairs();
  Dispatch();

  accumulator_ -= dt;
  ++stepsThisFrame_;
  float fixed = Time::FixedDeltaTime();
  // True on the frame's final step. From 0.05 with a fixed step of 0.02, the first step leaves
  // 0.03 and the second 0.01, so only the second blends, at 0.5.
  bool last = accumulator_ + kStepEpsilon < fixed || stepsThisFrame_ >= Time::MAX_STEPS_PER_FRAME;
  if (last) {
    // At the step limit, a backlog of more than one step is dropped; carried over, it would keep
    // later frames at the limit too.
    if (stepsThisFrame_ >= Time::MAX_STEPS_PER_FRAME && accumulator_ > fixed) accumulator_ = 0;
    // A step admitted by the epsilon can leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
    if (!interpolated_.empty()) WriteInterpolated(fixed > 0.f ? static_cast<float>(accumulator_ / fixed) : 1.f);
  }
}

void PhysicsWorld::ApplyKinematicTargets(float) {
  for (RigidBody* b : bodies_) {
    detail::BodySlot& s = b->Slot();
    // Cleared before any early exit, so WriteBack sees only moves made for this step.
    s.moved = false;
    if (!s.hasTargetPosition && !s.hasTargetRotation) continue;
    // A target set before the body stopped being kinematic is discarded, so it cannot take effect
    // if the body turns kinematic again.
    if (!b->IsKinematic()) {
      s.hasTargetPosition = s.hasTargetRotation = false;
      continue;
    }
    // The targets are kept here and apply once the body is in the world.
    if (!s.inWorld) continue;
    btRigidBody* rb = s.body.get();
    Vector3 pos;
    Quaternion rot;
    // Starts from the present pose, so a target for position alone keeps the rotation, and the
    // reverse.
    glue::ObjectPose(rb->getWorldTransform(), s.frameCenterOfMass, pos, rot);
    if (s.hasTargetPosition) pos = s.targetPosition;
    if (s.hasTargetRotation) rot = glm::normalize(s.targetRotation);
    // The interpolation frame stays where the body was, so the library measures the motion as velocity.
    rb->setWorldTransform(glue::BodyFrame(pos, rot, s.frameCenterOfMass));
    // The forced form is needed because the library otherwise ignores activation of kinematic
    // objects.
    rb->activate(true);
    s.moved = true;
    s.hasTargetPosition = s.hasTargetRotation = false;
  }
}

void PhysicsWorld::WriteBack() {
  for (RigidBody* b : bodies_) {
    detail::BodySlot& s = b->Slot();
    if (!s.inWorld) continue;
    btRigidBody* rb = s.body.get();
    bool interpolated = s.interpolationIndex >= 0;
    // A kinematic body is written only if a target moved it, a dynamic one only while awake.
    // Others keep their object's transform, and its version, untouched.
    bool write = s.moved || (!b->IsKinematic() && rb->isActive());
    if (!write && !interpolated) continue;
    Vector3 pos;
    Quaternion rot;
    glue::ObjectPose(rb->getWorldTransform(), s.frameCenterOfMass, pos, rot);
    // Interpolated bodies shift their poses even when asleep, so the previous pose catches up with
    // the current one; otherwise the last bit of motion would be replayed every frame. Their
    // objects are moved in WriteInterpolated.
    if (interpolated) {
      s.previousPosition = s.currentPosition;
      s.previousRotation = s.currentRotation;
      s.currentPosition = pos;
      s.currentRotation = rot;
      continue;
    }
    SceneObject& obj = b->Object();
    obj.SetPositionAndRotation(pos, rot);
    // Remembers this write, so that a differing version later means something else moved the
    // object.
    s.writtenVersion = obj.TransformVersion();
  }
}

void PhysicsWorld::WriteInterpolated(float alpha) {
  alpha = Math::Clamp01(alpha);
  for (size_t i = 0; i < interpolated_.size(); ++i) {
    RigidBody* b = interpolated_[i];
    detail::BodySlot& s = b->Slot();
    if (!s.inWorld) continue;
    SceneObject& obj = b->Object();
    // The object was moved from outside since the last write. The body is handled as teleported
    // before the blend is read, instead of the blend simply overwriting that move.
    if (obj.TransformVersion() != s.writtenVersion) TeleportBody(*b);
    // Blends the last two step poses: from x = 2 to x = 4 at alpha 0.25 the object is placed at
    // 2.5. It therefore trails the simulation by up to one step.
    obj.SetPositionAndRotation(Math::Lerp(s.previousPosition, s.currentPosition, alpha),
                               Math::Slerp(s.previousRotation, s.currentRotation, alpha));
    s.writtenVersion = obj.TransformVersion();
  }
}

}  // namespace Korvane
