#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeRay.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

using detail::ColliderSlot;
using detail::ObjectTag;
using detail::Placement;
using glue::FromBt;
using glue::ToBt;

namespace {

constexpr float kStepEpsilon = 1e-7f;
constexpr float kMinExtent = 1e-4f;
constexpr float kHullMargin = 0.01f;
constexpr float kRayReach = 1e6f;

std::vector<PhysicsWorld*>& Worlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Object-level filter: the layer matrix decides; bodies with detection off and static-static pairs never meet.
bool PairAllowed(const ObjectTag* a, const ObjectTag* b) {
  if (!a || !b) return false;
  if (!a->body && !b->body) return false;
  if (a->body && a->body == b->body) return false;
  if ((a->body && !a->body->DetectCollisions()) || (b->body && !b->body->DetectCollisions())) return false;
  return (a->layerBits & b->collideMask) != 0;
}

Collider* ColliderOf(const ObjectTag* tag, int childIndex) {
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& solids = tag->body->Slot().solids;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) return solids[static_cast<size_t>(childIndex)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

bool ChildAllowed(const Collider& a, const Collider& b) {
  if ((Physics::LayerCollisionMask(a.Slot().layer) & (1u << b.Slot().layer)) == 0) return false;
  const auto& ignored = a.Slot().ignored;
  return ignored.empty() || std::find(ignored.begin(), ignored.end(), &b) == ignored.end();
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Drops points between colliders that may not meet and gives points their colliders' own surfaces.
void RefineManifold(btPersistentManifold* m) {
  const ObjectTag* ta = TagOf(m->getBody0());
  const ObjectTag* tb = TagOf(m->getBody1());
  bool filter = ta->mixed || tb->mixed;
  bool materials = ta->customMaterial || tb->customMaterial;
  for (int i = m->getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = m->getContactPoint(i);
    Collider* ca = ColliderOf(ta, p.m_index0);
    Collider* cb = ColliderOf(tb, p.m_index1);
    if (!ca || !cb) continue;
    if (filter && !ChildAllowed(*ca, *cb)) {
      m->removeContactPoint(i);
      continue;
    }
    if (materials) {
      const PhysicsMaterial& ma = ca->EffectiveMaterial();
      const PhysicsMaterial& mb = cb->EffectiveMaterial();
      p.m_combinedFriction = (ma.friction + mb.friction) * 0.5f;
      p.m_combinedRestitution = (ma.bounciness + mb.bounciness) * 0.5f;
    }
  }
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!PairAllowed(TagOf(oa), TagOf(ob))) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btCollisionShape* CreateShape(const detail::ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderShape::Box: return new btBoxShape(ToBt(glm::max(g.halfExtents, Vector3(kMinExtent))));
    case ColliderShape::Sphere: return new btSphereShape(std::max(g.radius, kMinExtent));
    case ColliderShape::Capsule: {
      btScalar r = std::max(g.radius, kMinExtent), h = 2.f * g.halfHeight;
      if (g.axis == 0) return new btCapsuleShapeX(r, h);
      if (g.axis == 2) return new btCapsuleShapeZ(r, h);
      return new btCapsuleShape(r, h);
    }
    case ColliderShape::Convex: {
      if (g.points.empty()) return new btSphereShape(kMinExtent);
      auto* hull = new btConvexHullShape();
      for (const Vector3& p : g.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  return new btSphereShape(kMinExtent);
}

void ApplySurface(btCollisionObject* obj, const PhysicsMaterial& m) {
  obj->setFriction(m.friction);
  obj->setRestitution(m.bounciness);
}

// Pose of a collider's shape frame relative to its body's object, from the scene transforms.
void RelativePose(const RigidBody& b, const Collider& c, Vector3& position, Quaternion& rotation) {
  const SceneObject& bo = b.Object();
  const SceneObject& co = c.Object();
  Quaternion inv = glm::inverse(bo.Rotation());
  Quaternion cr = co.Rotation();
  Vector3 shapeOrigin = co.Position() + cr * c.Slot().offset;
  rotation = glm::normalize(inv * cr);
  position = inv * (shapeOrigin - bo.Position());
}

// Wakes sleeping dynamic bodies in a box: they may have rested on something that just moved away.
struct WakeSleepers : public btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (rb && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
    return true;
  }
};

void AddOuter(glm::mat3& m, const Vector3& d, float mass) {
  float dd = glm::dot(d, d);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[j][i] += mass * ((i == j ? dd : 0.f) - d[i] * d[j]);
}

}  // namespace

// Records velocities before contacts are resolved, filters contact points per collider pair before the
// solver sees them, and keeps spin within each body's limit.
class KorvaneDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  KorvaneDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                       std::vector<RigidBody*>* bodies)
      : btDiscreteDynamicsWorld(d, b, s, c), bodies_(bodies) {}

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (RigidBody* b : *bodies_) b->Slot().preStepVelocity = FromBt(b->Slot().body->getLinearVelocity());
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
  }
  // Runs between collision detection and the solver, for every manifold whatever made it.
  void calculateSimulationIslands() override {
    btDispatcher* d = getDispatcher();
    for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const ObjectTag* ta = TagOf(m->getBody0());
      const ObjectTag* tb = TagOf(m->getBody1());
      // A pair filtered out since its last update keeps stale points: drop them.
      if (!PairAllowed(ta, tb)) m->clearManifold();
      else if (ta->mixed || tb->mixed || ta->customMaterial || tb->customMaterial) RefineManifold(m);
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void integrateTransforms(btScalar timeStep) override {
    for (RigidBody* b : *bodies_) {
      if (b->IsKinematic()) continue;
      btRigidBody* rb = b->Slot().body.get();
      btScalar limit = b->MaxAngularVelocity();
      btScalar len2 = rb->getAngularVelocity().length2();
      if (len2 > limit * limit) rb->setAngularVelocity(rb->getAngularVelocity() * (limit / btSqrt(len2)));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

 private:
  std::vector<RigidBody*>* bodies_;
};

struct OverlapFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return PairAllowed(TagOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                       TagOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }
};

struct PhysicsWorld::Entry {
  uint64_t key;
  uint32_t sequence;
  Collider* a;
  Collider* b;
  Vector3 point;
  Vector3 normal;  // out of b into a
  float distance;
};

struct PhysicsWorld::Event {
  Collider* a;
  Collider* b;
  RigidBody* bodyA;
  RigidBody* bodyB;
  Vector3 velocityA;
  Vector3 velocityB;
  int first;
  int count;
  bool trigger;
};

// ---- life ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world), gravity_(Physics::Gravity()) {
  gCalculateCombinedFrictionCallback = AverageFriction;
  gCalculateCombinedRestitutionCallback = AverageRestitution;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<KorvaneDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                      config_.get(), &bodies_);
  dynamics_->setGravity(ToBt(gravity_));
  // Sleeping and static objects keep their boxes; moved ones are updated where they move.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<OverlapFilter>();
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  matrixVersion_ = Physics::MatrixVersion();
  entries_.reserve(4096);
  touching_.reserve(4096);
  previousTouching_.reserve(4096);
  events_.reserve(512);
  // Work lists sized for a whole road's worth of bodies, so a busy retry does not grow them mid-run.
  dirtyColliders_.reserve(1024);
  dirtyBodies_.reserve(512);
  interpolated_.reserve(256);
  refreshQueue_.reserve(1024);
  scratchColliders_.reserve(256);
  Worlds().push_back(this);
  world_.AddSystem(this);
  RegisterExisting();
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveSystem(this);
  std::erase(Worlds(), this);
  for (Collider* c : colliders_) {
    Detach(*c);
    ColliderSlot& s = c->Slot();
    s.world = nullptr;
    s.worldIndex = -1;
    s.queued = false;
  }
  for (RigidBody* b : bodies_) {
    detail::BodySlot& s = b->Slot();
    if (s.inWorld) RemoveBodyFromWorld(*b);
    while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    s.solids.clear();
    s.triggers.clear();
    s.world = nullptr;
    s.worldIndex = -1;
    s.queued = false;
    s.interpolationIndex = -1;
  }
  dynamics_.reset();
}

PhysicsWorld* PhysicsWorld::Current() { return Worlds().empty() ? nullptr : Worlds().back(); }

PhysicsWorld* PhysicsWorld::Of(const World& world) {
  auto& ws = Worlds();
  for (auto it = ws.rbegin(); it != ws.rend(); ++it)
    if (&(*it)->world_ == &world) return *it;
  return nullptr;
}

void PhysicsWorld::RegisterExisting() {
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
  for (RigidBody* b : bodies_) b->ApplyMassProperties();
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
  Stats s = stats_;
  s.bodies = static_cast<int>(bodies_.size());
  s.colliders = static_cast<int>(colliders_.size());
  s.touchingPairs = static_cast<int>(touching_.size());
  return s;
}

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
  ColliderSlot& s = c.Slot();
  if (s.world == this) return;
  if (s.world) s.world->Unregister(c);
  s.world = this;
  s.worldIndex = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  s.placement = Placement::None;
  s.owner = nullptr;
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
  ColliderSlot& s = c.Slot();
  if (s.world != this) return;
  Detach(c);
  ForgetPairsOf(c);
  size_t i = static_cast<size_t>(s.worldIndex);
  colliders_[i] = colliders_.back();
  colliders_[i]->Slot().worldIndex = static_cast<int>(i);
  colliders_.pop_back();
  if (s.queued) std::erase(dirtyColliders_, &c);
  s.queued = false;
  s.world = nullptr;
  s.worldIndex = -1;
}

void PhysicsWorld::Register(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.world == this) return;
  if (s.world) s.world->Unregister(b);
  s.world = this;
  s.worldIndex = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  b.ApplyMassProperties();
  if (b.Interpolate()) SetBodyInterpolated(b, true);
  MarkDirty(b);
  // Colliders below may have belonged to a body farther up, or been static.
  scratchColliders_.clear();
  b.Object().GetComponentsInChildren<Collider>(scratchColliders_, true);
  for (Collider* c : scratchColliders_)
    if (c->Slot().world == this) MarkDirty(*c);
}

void PhysicsWorld::Unregister(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.world != this) return;
  if (s.inWorld) RemoveBodyFromWorld(b);
  for (Collider* c : s.solids) {
    ColliderSlot& cs = c->Slot();
    cs.placement = Placement::None;
    cs.owner = nullptr;
    cs.ownerIndex = -1;
    ForgetPairsOf(*c);
    MarkDirty(*c);
  }
  for (Collider* c : s.triggers) {
    ColliderSlot& cs = c->Slot();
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
  s.dirty = true;
  s.world = nullptr;
  s.worldIndex = -1;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  ColliderSlot& s = c.Slot();
  if (s.world != this) return;
  s.dirty = true;
  if (!s.queued) {
    s.queued = true;
    dirtyColliders_.push_back(&c);
  }
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.world != this) return;
  s.dirty = true;
  if (!s.queued) {
    s.queued = true;
    dirtyBodies_.push_back(&b);
  }
}

void PhysicsWorld::SetBodyInterpolated(RigidBody& b, bool on) {
  detail::BodySlot& s = b.Slot();
  if (on && s.interpolationIndex < 0) {
    s.interpolationIndex = static_cast<int>(interpolated_.size());
    interpolated_.push_back(&b);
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
  for (SceneObject* o = c.ObjectPtr(); o; o = o->Parent()) {
    for (const auto& comp : o->Components()) {
      auto* rb = dynamic_cast<RigidBody*>(comp.get());
      if (rb && !rb->IsDestroyed() && rb->Slot().world == this) return rb;
    }
  }
  return nullptr;
}

// ---- taking in scene changes ----

void PhysicsWorld::SyncTransforms() { Sync(true); }

void PhysicsWorld::Sync(bool withChildren) {
  if (Physics::MatrixVersion() != matrixVersion_) {
    matrixVersion_ = Physics::MatrixVersion();
    for (Collider* c : colliders_)
      if (c->Slot().placement == Placement::Static || c->Slot().placement == Placement::AttachedTrigger)
        UpdateColliderTag(*c);
    for (RigidBody* b : bodies_) UpdateBodyTag(*b);
  }
  for (RigidBody* b : bodies_) SyncBodyPose(*b, withChildren);
  for (Collider* c : colliders_) {
    ColliderSlot& s = c->Slot();
    const SceneObject& obj = c->Object();
    if (obj.LayerVersion() != s.layerVersion) {
      s.layerVersion = obj.LayerVersion();
      s.layer = Math::Clamp(obj.Layer(), 0, Physics::LAYER_COUNT - 1);
      if (s.placement == Placement::Child) UpdateBodyTag(*s.owner);
      else if (s.placement != Placement::None) UpdateColliderTag(*c);
    }
    if (s.placement == Placement::Static) SyncStaticPose(*c);
  }
  SyncPending();
}

void PhysicsWorld::SyncPending() {
  if (syncing_) return;
  syncing_ = true;
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
      Collider* c = dirtyColliders_[i];
      c->Slot().queued = false;
      if (c->Slot().world == this && c->Slot().dirty) ResolveCollider(*c);
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
      RigidBody* b = dirtyBodies_[i];
      b->Slot().queued = false;
      if (b->Slot().world == this && b->Slot().dirty) RebuildBody(*b);
    }
    dirtyBodies_.clear();
  }
  if (!refreshQueue_.empty()) {
    for (btCollisionObject* obj : refreshQueue_)
      if (obj->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(obj);
    refreshQueue_.clear();
  }
  graveyard_.clear();
  syncing_ = false;
}

void PhysicsWorld::RefreshFilter(btCollisionObject* obj) {
  if (std::find(refreshQueue_.begin(), refreshQueue_.end(), obj) == refreshQueue_.end()) refreshQueue_.push_back(obj);
}

void PhysicsWorld::EnsureShape(Collider& c) {
  ColliderSlot& s = c.Slot();
  if (!s.shapeDirty && s.shape) return;
  s.scale = c.Object().LossyScale();
  s.offset = c.Describe(s.scale, s.geometry);
  // A compound or pair may still point at the old shape until this update ends.
  if (s.shape) graveyard_.push_back(std::move(s.shape));
  s.shape.reset(CreateShape(s.geometry));
  s.shapeDirty = false;
  if (s.geometry.kind == ColliderShape::Convex && s.geometry.planes.empty())
    Log::Warning("Convex collider on '" + c.Object().Name() + "' has no volume; casts use its bounding box.");
}

void PhysicsWorld::ResolveCollider(Collider& c) {
  ColliderSlot& s = c.Slot();
  s.dirty = false;
  s.layer = Math::Clamp(c.Object().Layer(), 0, Physics::LAYER_COUNT - 1);
  s.layerVersion = c.Object().LayerVersion();
  RigidBody* owner = FindOwner(c);
  Placement want = owner ? (c.IsTrigger() ? Placement::AttachedTrigger : Placement::Child) : Placement::Static;
  if (owner == s.owner && want == s.placement) {
    // Same place: the shape, surface or filter changed.
    if (want == Placement::Child) {
      MarkDirty(*owner);  // the rebuild takes in the new shape, surface and filter
      return;
    }
    if (s.shapeDirty) {
      if (want == Placement::Static) WakeAround(c);
      EnsureShape(c);
      s.object->setCollisionShape(s.shape.get());
      dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                                 dispatcher_.get());
      if (want == Placement::Static) {
        const SceneObject& obj = c.Object();
        s.object->setWorldTransform(glue::MakeTransform(obj.Position() + obj.Rotation() * s.offset, obj.Rotation()));
      } else {
        Vector3 p;
        Quaternion q;
        RelativePose(*owner, c, p, q);
        s.localPosition = p - owner->Slot().frameCenterOfMass;
        s.localRotation = q;
        PlaceAttachedTriggers(*owner);
      }
      dynamics_->updateSingleAabb(s.object.get());
    }
    UpdateColliderTag(c);
    ApplySurface(s.object.get(), c.EffectiveMaterial());
    return;
  }
  Detach(c);
  EnsureShape(c);
  if (want == Placement::Child) {
    s.owner = owner;
    s.placement = Placement::Child;
    s.ownerIndex = static_cast<int>(owner->Slot().solids.size());
    owner->Slot().solids.push_back(&c);
    MarkDirty(*owner);
  } else if (want == Placement::AttachedTrigger) {
    s.owner = owner;
    s.placement = Placement::AttachedTrigger;
    s.ownerIndex = static_cast<int>(owner->Slot().triggers.size());
    owner->Slot().triggers.push_back(&c);
    Vector3 p;
    Quaternion q;
    RelativePose(*owner, c, p, q);
    s.localPosition = p - owner->Slot().frameCenterOfMass;
    s.localRotation = q;
    s.version = c.Object().TransformVersion() - owner->Object().TransformVersion();
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.tag = ObjectTag{};
    s.tag.body = owner;
    s.tag.collider = &c;
    s.object->setUserPointer(&s.tag);
    UpdateColliderTag(c);
    ApplySurface(s.object.get(), c.EffectiveMaterial());
    if (owner->Slot().inWorld) {
      PlaceAttachedTriggers(*owner);
      dynamics_->addCollisionObject(s.object.get(), 1, -1);
    }
    // Otherwise the owner's first rebuild adds it.
  } else {
    AttachStatic(c, c.IsTrigger());
  }
}

void PhysicsWorld::Detach(Collider& c) {
  ColliderSlot& s = c.Slot();
  switch (s.placement) {
    case Placement::Child: {
      auto& list = s.owner->Slot().solids;
      size_t i = static_cast<size_t>(s.ownerIndex);
      list[i] = list.back();
      list[i]->Slot().ownerIndex = static_cast<int>(i);
      list.pop_back();
      MarkDirty(*s.owner);
      break;
    }
    case Placement::AttachedTrigger: {
      auto& list = s.owner->Slot().triggers;
      size_t i = static_cast<size_t>(s.ownerIndex);
      list[i] = list.back();
      list[i]->Slot().ownerIndex = static_cast<int>(i);
      list.pop_back();
      if (s.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(s.object.get());
      break;
    }
    case Placement::Static:
      WakeAround(c);
      if (s.object->getBroadphaseHandle()) dynamics_->removeCollisionObject(s.object.get());
      break;
    case Placement::None: break;
  }
  if (s.placement != Placement::None) ForgetPairsOf(c);
  std::erase(refreshQueue_, s.object.get());
  s.placement = Placement::None;
  s.owner = nullptr;
  s.ownerIndex = -1;
}

void PhysicsWorld::AttachStatic(Collider& c, bool trigger) {
  ColliderSlot& s = c.Slot();
  s.placement = Placement::Static;
  s.owner = nullptr;
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject* obj = s.object.get();
  obj->setCollisionShape(s.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  const SceneObject& so = c.Object();
  obj->setWorldTransform(glue::MakeTransform(so.Position() + so.Rotation() * s.offset, so.Rotation()));
  s.tag = ObjectTag{};
  s.tag.collider = &c;
  obj->setUserPointer(&s.tag);
  UpdateColliderTag(c);
  ApplySurface(obj, c.EffectiveMaterial());
  dynamics_->addCollisionObject(obj, 1, -1);
  obj->forceActivationState(ISLAND_SLEEPING);
  s.version = so.TransformVersion();
}

void PhysicsWorld::UpdateColliderTag(Collider& c) {
  ColliderSlot& s = c.Slot();
  uint32_t oldBits = s.tag.layerBits, oldMask = s.tag.collideMask;
  s.tag.layerBits = 1u << s.layer;
  s.tag.collideMask = Physics::LayerCollisionMask(s.layer);
  s.tag.mixed = !s.ignored.empty();
  s.tag.customMaterial = false;
  bool grew = (s.tag.layerBits & ~oldBits) || (s.tag.collideMask & ~oldMask);
  if (grew && s.object && s.object->getBroadphaseHandle()) RefreshFilter(s.object.get());
}

void PhysicsWorld::UpdateBodyTag(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  uint32_t oldBits = s.tag.layerBits, oldMask = s.tag.collideMask;
  s.tag.layerBits = 0;
  s.tag.collideMask = 0;
  s.tag.mixed = false;
  s.tag.customMaterial = false;
  const PhysicsMaterial* first = s.solids.empty() ? nullptr : &s.solids[0]->EffectiveMaterial();
  int firstLayer = s.solids.empty() ? 0 : s.solids[0]->Slot().layer;
  for (Collider* c : s.solids) {
    const ColliderSlot& cs = c->Slot();
    s.tag.layerBits |= 1u << cs.layer;
    s.tag.collideMask |= Physics::LayerCollisionMask(cs.layer);
    if (cs.layer != firstLayer || !cs.ignored.empty()) s.tag.mixed = true;
    const PhysicsMaterial& m = c->EffectiveMaterial();
    if (m.friction != first->friction || m.bounciness != first->bounciness) s.tag.customMaterial = true;
  }
  ApplySurface(s.body.get(), first ? *first : PhysicsMaterial{});
  bool grew = (s.tag.layerBits & ~oldBits) || (s.tag.collideMask & ~oldMask);
  if ((grew || s.refreshFilter) && s.inWorld) {
    RefreshFilter(s.body.get());
    for (Collider* t : s.triggers)
      if (t->Slot().object && t->Slot().object->getBroadphaseHandle()) RefreshFilter(t->Slot().object.get());
  }
  s.refreshFilter = false;
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  s.dirty = false;
  SceneObject& obj = b.Object();
  Vector3 pos;
  Quaternion rot;
  if (s.inWorld && obj.TransformVersion() == s.writtenVersion) {
    glue::ObjectPose(s.body->getWorldTransform(), s.frameCenterOfMass, pos, rot);
  } else {
    pos = obj.Position();
    rot = obj.Rotation();
  }
  btCompoundShape* compound = s.compound.get();
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);

  // Mass properties from the solid colliders, each weighing in by its volume.
  float totalVolume = 0.f;
  Vector3 weighted(0);
  for (Collider* c : s.solids) {
    EnsureShape(*c);
    Vector3 p;
    Quaternion q;
    RelativePose(b, *c, p, q);
    c->Slot().localPosition = p;
    c->Slot().localRotation = q;
    float v = c->Slot().geometry.volume;
    totalVolume += v;
    weighted += v * (p + q * c->Slot().geometry.centroid);
  }
  Vector3 com(0);
  Vector3 unitInertia(0.1f);
  if (totalVolume > 1e-12f) {
    com = weighted / totalVolume;
    glm::mat3 sum(0.f);
    for (Collider* c : s.solids) {
      const ColliderSlot& cs = c->Slot();
      float m = cs.geometry.volume / totalVolume;
      if (m <= 0.f) continue;
      btVector3 li;
      cs.shape->calculateLocalInertia(m, li);
      glm::mat3 r = glm::mat3_cast(cs.localRotation);
      glm::mat3 d(0.f);
      d[0][0] = static_cast<float>(li.x());
      d[1][1] = static_cast<float>(li.y());
      d[2][2] = static_cast<float>(li.z());
      sum += r * d * glm::transpose(r);
      AddOuter(sum, cs.localPosition + cs.localRotation * cs.geometry.centroid - com, m);
    }
    unitInertia = Vector3(sum[0][0], sum[1][1], sum[2][2]);
  }
  com = b.StoreComputedMassProperties(com, unitInertia);
  s.frameCenterOfMass = com;
  uint64_t bodyVersion = obj.TransformVersion();
  for (Collider* c : s.solids) {
    ColliderSlot& cs = c->Slot();
    cs.localPosition -= com;
    compound->addChildShape(glue::MakeTransform(cs.localPosition, cs.localRotation), cs.shape.get());
    cs.version = c->Object().TransformVersion() - bodyVersion;
  }
  compound->recalculateLocalAabb();
  for (Collider* c : s.triggers) {
    ColliderSlot& cs = c->Slot();
    Vector3 p;
    Quaternion q;
    RelativePose(b, *c, p, q);
    cs.localPosition = p - com;
    cs.localRotation = q;
    cs.version = c->Object().TransformVersion() - bodyVersion;
  }
  btRigidBody* rb = s.body.get();
  btTransform frame = glue::BodyFrame(pos, rot, com);
  rb->setWorldTransform(frame);
  rb->setInterpolationWorldTransform(frame);
  s.scale = obj.LossyScale();
  b.ApplyMassProperties();
  UpdateBodyTag(b);
  if (!s.inWorld) {
    AddBodyToWorld(b);
  } else {
    dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(),
                                                                               dispatcher_.get());
    dynamics_->updateSingleAabb(rb);
  }
  for (Collider* t : s.triggers) {
    btCollisionObject* to = t->Slot().object.get();
    if (to && !to->getBroadphaseHandle()) {
      PlaceAttachedTriggers(b);
      dynamics_->addCollisionObject(to, 1, -1);
    }
  }
  PlaceAttachedTriggers(b);
  if (b.Interpolate()) {
    s.previousPosition = s.currentPosition = pos;
    s.previousRotation = s.currentRotation = rot;
  }
  s.writtenVersion = obj.TransformVersion();
}

void PhysicsWorld::AddBodyToWorld(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  dynamics_->addRigidBody(s.body.get(), 1, -1);
  s.inWorld = true;
  s.body->activate(true);
}

void PhysicsWorld::RemoveBodyFromWorld(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  std::erase(refreshQueue_, static_cast<btCollisionObject*>(s.body.get()));
  dynamics_->removeRigidBody(s.body.get());
  s.inWorld = false;
}

void PhysicsWorld::SyncBodyPose(RigidBody& b, bool withChildren) {
  detail::BodySlot& s = b.Slot();
  if (!s.inWorld || s.dirty) return;
  const SceneObject& obj = b.Object();
  uint64_t v = obj.TransformVersion();
  if (v != s.writtenVersion) {
    if (obj.LossyScale() != s.scale) {
      for (Collider* c : s.solids) c->Slot().shapeDirty = true;
      for (Collider* c : s.triggers) {
        c->Slot().shapeDirty = true;
        MarkDirty(*c);
      }
      MarkDirty(b);
      return;
    }
    TeleportBody(b);
    v = s.writtenVersion;
  }
  if (!withChildren) return;
  bool compoundMoved = false;
  for (Collider* c : s.solids) {
    ColliderSlot& cs = c->Slot();
    uint64_t rel = c->Object().TransformVersion() - v;
    if (rel == cs.version) continue;
    cs.version = rel;
    if (c->Object().LossyScale() != cs.scale) {
      cs.shapeDirty = true;
      MarkDirty(b);
      continue;
    }
    Vector3 p;
    Quaternion q;
    RelativePose(b, *c, p, q);
    cs.localPosition = p - s.frameCenterOfMass;
    cs.localRotation = q;
    s.compound->updateChildTransform(cs.ownerIndex, glue::MakeTransform(cs.localPosition, q), false);
    compoundMoved = true;
  }
  if (compoundMoved) {
    s.compound->recalculateLocalAabb();
    dynamics_->updateSingleAabb(s.body.get());
  }
  bool triggerMoved = false;
  for (Collider* c : s.triggers) {
    ColliderSlot& cs = c->Slot();
    uint64_t rel = c->Object().TransformVersion() - v;
    if (rel == cs.version) continue;
    cs.version = rel;
    if (c->Object().LossyScale() != cs.scale) {
      cs.shapeDirty = true;
      MarkDirty(*c);
      continue;
    }
    Vector3 p;
    Quaternion q;
    RelativePose(b, *c, p, q);
    cs.localPosition = p - s.frameCenterOfMass;
    cs.localRotation = q;
    triggerMoved = true;
  }
  if (triggerMoved) PlaceAttachedTriggers(b);
}

void PhysicsWorld::TeleportBody(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.world != this) return;
  if (!s.inWorld || s.dirty) return;  // the coming rebuild takes the transform's pose
  SceneObject& obj = b.Object();
  Vector3 pos = obj.Position();
  Quaternion rot = obj.Rotation();
  btTransform frame = glue::BodyFrame(pos, rot, s.frameCenterOfMass);
  btRigidBody* rb = s.body.get();
  rb->setWorldTransform(frame);
  rb->setInterpolationWorldTransform(frame);
  if (b.Interpolate()) {
    s.previousPosition = s.currentPosition = pos;
    s.previousRotation = s.currentRotation = rot;
  }
  dynamics_->updateSingleAabb(rb);
  PlaceAttachedTriggers(b);
  s.writtenVersion = obj.TransformVersion();
}

void PhysicsWorld::PlaceAttachedTriggers(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  if (s.triggers.empty()) return;
  const btTransform& frame = s.body->getWorldTransform();
  bool active = s.body->isActive();
  for (Collider* c : s.triggers) {
    ColliderSlot& cs = c->Slot();
    btCollisionObject* o = cs.object.get();
    if (!o) continue;
    o->setWorldTransform(frame * glue::MakeTransform(cs.localPosition, cs.localRotation));
    o->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (o->getBroadphaseHandle()) dynamics_->updateSingleAabb(o);
  }
}

void PhysicsWorld::SyncStaticPose(Collider& c) {
  ColliderSlot& s = c.Slot();
  const SceneObject& obj = c.Object();
  uint64_t v = obj.TransformVersion();
  if (v == s.version) return;
  s.version = v;
  if (obj.LossyScale() != s.scale) {
    s.shapeDirty = true;
    MarkDirty(c);
    return;
  }
  WakeAround(c);
  s.object->setWorldTransform(glue::MakeTransform(obj.Position() + obj.Rotation() * s.offset, obj.Rotation()));
  dynamics_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::WakeAround(const Collider& c) {
  const ColliderSlot& s = c.Slot();
  if (c.IsTrigger() || !s.object) return;
  const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
  if (!proxy) return;
  WakeSleepers wake;
  broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void PhysicsWorld::UpdateStaleAabbs() {
  if (!aabbsStale_) return;
  aabbsStale_ = false;
  dynamics_->updateAabbs();
}

// ---- the step ----

void PhysicsWorld::FrameBegin() {
  stepsThisFrame_ = 0;
  bool running = Time::TimeScale() > 0.f;
  if (running) accumulator_ += Time::DeltaTime();
  float fixed = Time::FixedDeltaTime();
  bool willStep = running && accumulator_ + kStepEpsilon >= fixed;
  if (!willStep && !interpolated_.empty())
    WriteInterpolated(fixed > 0.f ? static_cast<float>(accumulator_ / fixed) : 1.f);
}

void PhysicsWorld::PhysicsStep(float dt) {
  if (!(dt > 0.f)) return;
  Sync(true);
  ApplyKinematicTargets(dt);
  for (RigidBody* b : bodies_)
    if (!b->Slot().triggers.empty()) PlaceAttachedTriggers(*b);
  dynamics_->stepSimulation(dt, 0, dt);
  ++stats_.steps;
  aabbsStale_ = true;
  WriteBack();
  CollectPairs();
  Dispatch();

  accumulator_ -= dt;
  ++stepsThisFrame_;
  float fixed = Time::FixedDeltaTime();
  bool last = accumulator_ + kStepEpsilon < fixed || stepsThisFrame_ >= Time::MAX_STEPS_PER_FRAME;
  if (last) {
    if (stepsThisFrame_ >= Time::MAX_STEPS_PER_FRAME && accumulator_ > fixed) accumulator_ = 0;
    if (accumulator_ < 0) accumulator_ = 0;
    if (!interpolated_.empty()) WriteInterpolated(fixed > 0.f ? static_cast<float>(accumulator_ / fixed) : 1.f);
  }
}

void PhysicsWorld::ApplyKinematicTargets(float) {
  for (RigidBody* b : bodies_) {
    detail::BodySlot& s = b->Slot();
    s.moved = false;
    if (!s.hasTargetPosition && !s.hasTargetRotation) continue;
    if (!b->IsKinematic()) {
      s.hasTargetPosition = s.hasTargetRotation = false;
      continue;
    }
    if (!s.inWorld) continue;
    btRigidBody* rb = s.body.get();
    Vector3 pos;
    Quaternion rot;
    glue::ObjectPose(rb->getWorldTransform(), s.frameCenterOfMass, pos, rot);
    if (s.hasTargetPosition) pos = s.targetPosition;
    if (s.hasTargetRotation) rot = glm::normalize(s.targetRotation);
    // The interpolation frame stays where the body was, so the library measures the motion as velocity.
    rb->setWorldTransform(glue::BodyFrame(pos, rot, s.frameCenterOfMass));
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
    bool write = s.moved || (!b->IsKinematic() && rb->isActive());
    if (!write && !interpolated) continue;
    Vector3 pos;
    Quaternion rot;
    glue::ObjectPose(rb->getWorldTransform(), s.frameCenterOfMass, pos, rot);
    if (interpolated) {
      s.previousPosition = s.currentPosition;
      s.previousRotation = s.currentRotation;
      s.currentPosition = pos;
      s.currentRotation = rot;
      continue;
    }
    SceneObject& obj = b->Object();
    obj.SetPositionAndRotation(pos, rot);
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
    if (obj.TransformVersion() != s.writtenVersion) TeleportBody(*b);
    obj.SetPositionAndRotation(Math::Lerp(s.previousPosition, s.currentPosition, alpha),
                               Math::Slerp(s.previousRotation, s.currentRotation, alpha));
    s.writtenVersion = obj.TransformVersion();
  }
}

// ---- contacts and triggers ----

void PhysicsWorld::CollectPairs() {
  entries_.clear();
  uint32_t sequence = 0;
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const ObjectTag* ta = TagOf(m->getBody0());
    const ObjectTag* tb = TagOf(m->getBody1());
    if (!PairAllowed(ta, tb)) continue;
    bool filter = ta->mixed || tb->mixed;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > Physics::CONTACT_OFFSET) continue;
      Collider* ca = ColliderOf(ta, p.m_index0);
      Collider* cb = ColliderOf(tb, p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      if (filter && !ChildAllowed(*ca, *cb)) continue;
      Entry e;
      e.sequence = sequence++;
      e.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      e.distance = static_cast<float>(p.getDistance());
      Vector3 normalOnB = FromBt(p.m_normalWorldOnB);  // from B towards A
      if (ca->Id() < cb->Id()) {
        e.a = ca;
        e.b = cb;
        e.normal = normalOnB;
      } else {
        e.a = cb;
        e.b = ca;
        e.normal = -normalOnB;
      }
      e.key = (static_cast<uint64_t>(e.a->Id() & 0xffffffffu) << 32) | (e.b->Id() & 0xffffffffu);
      entries_.push_back(e);
    }
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) {
    return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
  });

  previousTouching_.swap(touching_);
  touching_.clear();
  events_.clear();
  size_t old = 0;
  for (size_t i = 0; i < entries_.size();) {
    size_t j = i + 1;
    while (j < entries_.size() && entries_[j].key == entries_[i].key) ++j;
    uint64_t key = entries_[i].key;
    touching_.push_back(key);
    while (old < previousTouching_.size() && previousTouching_[old] < key) ++old;
    bool wasTouching = old < previousTouching_.size() && previousTouching_[old] == key;
    if (!wasTouching) {
      const Entry& e = entries_[i];
      Event ev;
      ev.a = e.a;
      ev.b = e.b;
      ev.bodyA = e.a->Slot().owner;
      ev.bodyB = e.b->Slot().owner;
      ev.velocityA = ev.bodyA ? ev.bodyA->Slot().preStepVelocity : Vector3(0);
      ev.velocityB = ev.bodyB ? ev.bodyB->Slot().preStepVelocity : Vector3(0);
      ev.first = static_cast<int>(i);
      ev.count = static_cast<int>(std::min<size_t>(j - i, Contact::MAX_POINTS));
      ev.trigger = e.a->IsTrigger() || e.b->IsTrigger();
      events_.push_back(ev);
    }
    i = j;
  }
}

void PhysicsWorld::Dispatch() {
  for (size_t i = 0; i < events_.size(); ++i) {
    Event e = events_[i];
    if (e.trigger) ++stats_.triggerEvents;
    else ++stats_.contactEvents;
    Deliver(e, true);
    Deliver(e, false);
  }
  events_.clear();
}

namespace {

template <class Fn>
void DeliverTo(SceneObject* obj, Fn&& fn) {
  if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return;
  const auto& comps = obj->Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->IsDestroyed()) fn(*c);
  }
}

}  // namespace

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
  Collider* self = sideA ? e.a : e.b;
  Collider* other = sideA ? e.b : e.a;
  RigidBody* body = sideA ? e.bodyA : e.bodyB;
  if (self->IsDestroyed() || other->IsDestroyed()) return;
  SceneObject* first = body && !body->IsDestroyed() ? body->ObjectPtr() : self->ObjectPtr();
  SceneObject* second = self->ObjectPtr() != first ? self->ObjectPtr() : nullptr;
  if (e.trigger) {
    auto fn = [other](Component& c) { c.OnTriggerEnter(*other); };
    DeliverTo(first, fn);
    DeliverTo(second, fn);
    return;
  }
  Contact contact;
  contact.thisCollider = self;
  contact.other = other;
  contact.thisBody = body;
  contact.otherBody = sideA ? e.bodyB : e.bodyA;
  contact.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  contact.pointCount = e.count;
  for (int k = 0; k < e.count; ++k) {
    const Entry& en = entries_[static_cast<size_t>(e.first + k)];
    ContactPoint& p = contact.points[static_cast<size_t>(k)];
    p.point = en.point;
    p.normal = sideA ? en.normal : -en.normal;
    p.separation = en.distance;
    p.thisCollider = self;
    p.otherCollider = other;
  }
  auto fn = [&contact](Component& c) { c.OnContactEnter(contact); };
  DeliverTo(first, fn);
  DeliverTo(second, fn);
}

void PhysicsWorld::ForgetPairsOf(const Collider& c) {
  uint64_t id = c.Id() & 0xffffffffu;
  std::erase_if(touching_, [id](uint64_t key) { return (key >> 32) == id || (key & 0xffffffffu) == id; });
}

// ---- casts ----

namespace {

struct RayCandidates : public btBroadphaseRayCallback {
  PhysicsWorld* world;
  Vector3 origin, direction;
  float maxDistance;
  uint32_t mask;
  QueryTriggers triggers;
  bool backfaces;
  float best;
  RaycastHit* hit;
  bool found = false;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = TagOf(obj);
    if (!tag) return true;
    if (tag->body && !tag->body->DetectCollisions()) return true;
    if (tag->collider) {
      Test(*tag->collider, obj->getWorldTransform());
      return true;
    }
    const detail::BodySlot& s = tag->body->Slot();
    const btTransform& frame = s.body->getWorldTransform();
    for (Collider* c : s.solids)
      Test(*c, frame * glue::MakeTransform(c->Slot().localPosition, c->Slot().localRotation));
    return true;
  }

  void Test(Collider& c, const btTransform& shapeFrame) {
    const ColliderSlot& s = c.Slot();
    if ((mask & (1u << s.layer)) == 0) return;
    if (c.IsTrigger() && triggers == QueryTriggers::Ignore) return;
    Quaternion r = glm::normalize(FromBt(shapeFrame.getRotation()));
    Quaternion inv = glm::inverse(r);
    Vector3 p = FromBt(shapeFrame.getOrigin());
    Vector3 lo = inv * (origin - p);
    Vector3 ld = inv * direction;
    float t;
    Vector3 n;
    if (!detail::RayGeometry(s.geometry, lo, ld, std::min(best, maxDistance), backfaces, t, n)) return;
    if (found && t >= best) return;
    found = true;
    best = t;
    hit->distance = t;
    hit->point = origin + direction * t;
    hit->normal = r * n;
    hit->collider = &c;
    hit->rigidBody = s.owner;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers, bool hitBackfaces) {
  if (!(maxDistance >= 0.f)) return false;
  float len = glm::length(direction);
  if (!(len > 0.f) || !std::isfinite(len)) return false;
  Vector3 d = direction / len;
  // Colliders animated within their body are taken in at the next step; everything else now.
  Sync(false);
  UpdateStaleAabbs();
  float reach = std::min(maxDistance, kRayReach);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  RayCandidates cb;
  btVector3 dir = to - from;
  dir.normalize();
  for (int i = 0; i < 3; ++i) cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
  cb.m_signs[0] = cb.m_rayDirectionInverse[0] < 0;
  cb.m_signs[1] = cb.m_rayDirectionInverse[1] < 0;
  cb.m_signs[2] = cb.m_rayDirectionInverse[2] < 0;
  cb.m_lambda_max = dir.dot(to - from);
  cb.world = this;
  cb.origin = origin;
  cb.direction = d;
  cb.maxDistance = maxDistance;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.backfaces = hitBackfaces;
  cb.best = Math::INFINITY_F;
  RaycastHit result;
  cb.hit = &result;
  broadphase_->rayTest(from, to, cb);
  if (!cb.found) return false;
  hit = result;
  return true;
}

}  // namespace Korvane
