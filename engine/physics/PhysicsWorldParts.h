// Private to the physics world's sources: what its parts (stepping, taking in scene changes, contacts,
// casts) share.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/physics/BulletGlue.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace Korvane {
namespace physics_parts {

using detail::ColliderSlot;
using detail::ObjectTag;
using detail::Placement;
using glue::FromBt;
using glue::ToBt;

inline const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Object-level filter: the layer matrix decides; bodies with detection off and static-static pairs never meet.
inline bool PairAllowed(const ObjectTag* a, const ObjectTag* b) {
  if (!a || !b) return false;
  if (!a->body && !b->body) return false;
  if (a->body && a->body == b->body) return false;
  if ((a->body && !a->body->DetectCollisions()) || (b->body && !b->body->DetectCollisions())) return false;
  return (a->layerBits & b->collideMask) != 0;
}

inline Collider* ColliderOf(const ObjectTag* tag, int childIndex) {
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& solids = tag->body->Slot().solids;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
    return solids[static_cast<size_t>(childIndex)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

inline bool ChildAllowed(const Collider& a, const Collider& b) {
  if ((Physics::LayerCollisionMask(a.Slot().layer) & (1u << b.Slot().layer)) == 0) return false;
  const auto& ignored = a.Slot().ignored;
  return ignored.empty() || std::find(ignored.begin(), ignored.end(), &b) == ignored.end();
}

void RefineManifold(btPersistentManifold* m);

}  // namespace physics_parts

using namespace physics_parts;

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
      if (!PairAllowed(ta, tb))
        m->clearManifold();
      else if (ta->mixed || tb->mixed || ta->customMaterial || tb->customMaterial)
        RefineManifold(m);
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

}  // namespace Korvane
