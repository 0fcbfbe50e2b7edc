// The physics world's contacts and trigger overlaps: pairs that started touching, delivered to handlers.
#include <algorithm>

#include "engine/physics/PhysicsWorldParts.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

// ---- contacts and triggers ----

void PhysicsWorld::CollectPairs() {
  // Gathers the touching points of each manifold, groups them by collider pair, and makes an event
  // for each pair that was not touching at the previous collection.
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
    // When neither object is mixed, its colliders share one layer and ignore no one, so
    // PairAllowed has settled the matter for every point. Otherwise each pair of colliders is
    // tested below.
    bool filter = ta->mixed || tb->mixed;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // The library keeps points of shapes that are near but apart. A distance of 0.004 or -0.02
      // counts as touching, 0.015 does not; a pair with no point left counts as separated.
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
      // The lower id becomes side a whichever way round the manifold has the objects, so a pair
      // keeps its key from step to step. The normal is turned along with it and points from b
      // towards a.
      if (ca->Id() < cb->Id()) {
        e.a = ca;
        e.b = cb;
        e.normal = normalOnB;
      } else {
        e.a = cb;
        e.b = ca;
        e.normal = -normalOnB;
      }
      // Ids 2 and 5 give (2 << 32) | 5. ForgetPairsOf takes the key apart the same way.
      e.key = (static_cast<uint64_t>(e.a->Id() & 0xffffffffu) << 32) | (e.b->Id() & 0xffffffffu);
      entries_.push_back(e);
    }
  }
  // Sorted by pair, then in the order found: a total order, so sorting the small keys and moving each
  // entry once gives the same list as sorting the entries themselves, for less copying.
  sortKeys_.clear();
  for (uint32_t i = 0; i < static_cast<uint32_t>(entries_.size()); ++i) sortKeys_.push_back(SortKey{entries_[i].key, i});
  std::sort(sortKeys_.begin(), sortKeys_.end(),
            [](const SortKey& x, const SortKey& y) { return x.key != y.key ? x.key < y.key : x.index < y.index; });
  sortedEntries_.clear();
  for (const SortKey& k : sortKeys_) sortedEntries_.push_back(entries_[k.index]);
  entries_.swap(sortedEntries_);

  previousTouching_.swap(touching_);
  touching_.clear();
  events_.clear();
  // Both key lists are sorted, so one forward walk compares them. With 3 and 7 before and 5 and 7
  // now, 5 makes an event and 7 does not.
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
      // Taken from before the step, because the solver alters velocities in answering the contact.
      // A static side counts as still.
      ev.velocityA = ev.bodyA ? ev.bodyA->Slot().preStepVelocity : Vector3(0);
      ev.velocityB = ev.bodyB ? ev.bodyB->Slot().preStepVelocity : Vector3(0);
      // Events refer to their points by index, so entries_ must stay as it is until Dispatch has
      // delivered them.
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
    // A copy and an index, so no reference into events_ is held while handlers run.
    Event e = events_[i];
    if (e.trigger)
      ++stats_.triggerEvents;
    else
      ++stats_.contactEvents;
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
  // A handler may add or destroy components, so the size is read anew each round and each
  // component is checked just before its call.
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
  // An earlier handler may have destroyed either collider, even the one called for the other side
  // of this same pair.
  if (self->IsDestroyed() || other->IsDestroyed()) return;
  // The body's object hears first, then the collider's own object if it is a different one. A
  // static collider has just its own.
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
  // Velocity of the other side as seen from this one; the normals below likewise point towards the
  // receiving collider.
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

// Removing keys keeps touching_ sorted, as the walk in CollectPairs needs. A forgotten pair that
// still touches is reported as new next time.
void PhysicsWorld::ForgetPairsOf(const Collider& c) {
  uint64_t id = c.Id() & 0xffffffffu;
  std::erase_if(touching_, [id](uint64_t key) { return (key >> 32) == id || (key & 0xffffffffu) == id; });
}

}  // namespace Korvane
