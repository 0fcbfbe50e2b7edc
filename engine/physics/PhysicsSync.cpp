// The physics world taking in scene changes: colliders and bodies made, changed and removed, and
// transforms moved by code.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldParts.h"
#include "engine/physics/ShapeRay.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {
namespace {

// Smallest half extent or radius given to the library, so a collider scaled down to nothing still
// gets a usable shape.
constexpr float kMinExtent = 1e-4f;
constexpr float kHullMargin = 0.01f;

// Returns a new shape owned by the caller. The collider's centre offset is not in it; the poses of
// objects and compound children carry that.
btCollisionShape* CreateShape(const detail::ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderShape::Box:
      return new btBoxShape(ToBt(glm::max(g.halfExtents, Vector3(kMinExtent))));
    case ColliderShape::Sphere:
      return new btSphereShape(std::max(g.radius, kMinExtent));
    case ColliderShape::Capsule: {
      // The library wants the length of the straight part without the caps: radius 0.5 and
      // halfHeight 0.5 give h = 1 for a capsule 2 long.
      btScalar r = std::max(g.radius, kMinExtent), h = 2.f * g.halfHeight;
      if (g.axis == 0) return new btCapsuleShapeX(r, h);
      if (g.axis == 2) return new btCapsuleShapeZ(r, h);
      return new btCapsuleShape(r, h);
    }
    case ColliderShape::Convex: {
      // A collider without points still needs a shape to attach, so it gets a tiny sphere.
      if (g.points.empty()) return new btSphereShape(kMinExtent);
      auto* hull = new btConvexHullShape();
      // Passing false puts off the bounds update, which is then done once for the whole hull.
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
  // The offset already includes the scale, so it is only rotated here. Body scale is not divided
  // out either: the result is in world units along the body's axes.
  Vector3 shapeOrigin = co.Position() + cr * c.Slot().offset;
  rotation = glm::normalize(inv * cr);
  position = inv * (shapeOrigin - bo.Position());
}

// Wakes sleeping dynamic bodies in a box: they may have rested on something that just moved away.
struct WakeSleepers : public btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    // Statics and triggers are not rigid bodies, so the upcast gives null for them.
    auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (rb && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
    return true;
  }
};

// Parallel axis term: adds the inertia of a point mass at d. Mass 0.5 at (0, 2, 0) adds 2 to the x
// and z diagonal entries and nothing to y.
void AddOuter(glm::mat3& m, const Vector3& d, float mass) {
  float dd = glm::dot(d, d);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[j][i] += mass * ((i == j ? dd : 0.f) - d[i] * d[j]);
}

}  // namespace

// ---- taking in scene changes ----

void PhysicsWorld::SyncTransforms() { Sync(true); }

// Compares change counters first, so an unchanged scene costs only the pending queue. Otherwise it
// refreshes tags, then body poses, then static poses, and ends by resolving whatever those passes
// marked dirty.
void PhysicsWorld::Sync(bool withChildren) {
  // Only objects that carry a collider or a body are watched: moves of anything else change nothing here.
  const uint64_t sceneChanges = SceneObject::WatchedChangeCount();
  // A pass that took in children also covers a request without them, but not the reverse.
  if (sceneChanges == syncedSceneChanges_ && ownChanges_ == syncedOwnChanges_ &&
      Physics::MatrixVersion() == matrixVersion_ && (syncedWithChildren_ || !withChildren)) {
    SyncPending();
    return;
  }
  // Taken before the pass: anything the pass itself changes makes the next one run too.
  syncedSceneChanges_ = sceneChanges;
  syncedOwnChanges_ = ownChanges_;
  syncedWithChildren_ = withChildren;
  // The collider pass below only takes in layer changes and moves of colliders standing on their own.
  const uint64_t stillChanges = SceneObject::StillChangeCount();
  const bool walkColliders = stillChanges != syncedStillChanges_;
  syncedStillChanges_ = stillChanges;
  // Tags cache the matrix masks, so each one is recomputed. Child colliders have no object of
  // their own and are covered by their body's tag.
  if (Physics::MatrixVersion() != matrixVersion_) {
    matrixVersion_ = Physics::MatrixVersion();
    for (Collider* c : colliders_)
      if (c->Slot().placement == Placement::Static || c->Slot().placement == Placement::AttachedTrigger)
        UpdateColliderTag(*c);
    for (RigidBody* b : bodies_) UpdateBodyTag(*b);
  }
  for (RigidBody* b : bodies_) SyncBodyPose(*b, withChildren);
  for (size_t i = 0, n = walkColliders ? colliders_.size() : 0; i < n; ++i) {
    Collider* c = colliders_[i];
    ColliderSlot& s = c->Slot();
    const SceneObject& obj = c->Object();
    if (obj.LayerVersion() != s.layerVersion) {
      s.layerVersion = obj.LayerVersion();
      // Clamped because the layer becomes a shift count in the 32-bit tag masks.
      s.layer = Math::Clamp(obj.Layer(), 0, Physics::LAYER_COUNT - 1);
      if (s.placement == Placement::Child)
        UpdateBodyTag(*s.owner);
      else if (s.placement != Placement::None)
        UpdateColliderTag(*c);
    }
    if (s.placement == Placement::Static) SyncStaticPose(*c);
  }
  SyncPending();
}

// Colliders are resolved before bodies, since placing a solid collider marks its owner for
// rebuilding. The outer loop repeats until both queues are empty, and the syncing_ flag turns
// nested calls away.
void PhysicsWorld::SyncPending() {
  if (syncing_) return;
  syncing_ = true;
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    // Walked by index with the size read each round, because resolving may append to the queue.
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
    // Refreshed only after every rebuild, when tags, shapes and poses are final; objects that have
    // left the broad phase are skipped.
    for (btCollisionObject* obj : refreshQueue_)
      if (obj->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(obj);
    refreshQueue_.clear();
  }
  // Emptied last: by now the rebuilds have dropped the compound children and cached pairs that
  // used the old shapes.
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
  const Bounds bounds = detail::GeometryBounds(s.geometry);
  // Centre distance plus half diagonal is an upper bound by the triangle inequality: centre (1, 0,
  // 0) with extents (3, 4, 0) gives 1 + 5 = 6. Casts use it to pass over shapes early.
  s.reach = glm::length(bounds.center) + glm::length(bounds.extents);
  // A compound or pair may still point at the old shape until this update ends.
  if (s.shape) graveyard_.push_back(std::move(s.shape));
  s.shape.reset(CreateShape(s.geometry));
  s.shapeDirty = false;
  if (s.geometry.kind == ColliderShape::Convex && s.geometry.planes.empty())
    Log::Warning("Convex collider on '" + c.Object().Name() + "' has no volume; casts use its bounding box.");
}

// Decides where a collider belongs: a solid under a body becomes a compound child, a trigger under
// a body gets an object that follows it, anything else stands alone. If the place is unchanged,
// only shape, tag and surface are renewed; otherwise it is detached and attached afresh.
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
      // Done while the proxy still has its old box, to wake bodies that rested on the old shape.
      if (want == Placement::Static) WakeAround(c);
      EnsureShape(c);
      s.object->setCollisionShape(s.shape.get());
      // Overlapping pairs may hold collision data made for the old shape, so it is dropped before
      // that shape is freed.
      dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                                 dispatcher_.get());
      if (want == Placement::Static) {
        const SceneObject& obj = c.Object();
        s.object->setWorldTransform(glue::MakeTransform(obj.Position() + obj.Rotation() * s.offset, obj.Rotation()));
      } else {
        Vector3 p;
        Quaternion q;
        RelativePose(*owner, c, p, q);
        // Child and trigger poses are measured from the centre of mass, because that is the origin
        // of the library's body frame. RebuildBody recomputes this if the centre moves.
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
  // The order matters: Detach needs the old owner and index, which the branches below overwrite.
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
    // Only the difference from the body's version is kept, so a change that raises both equally
    // does not count as movement within the body.
    s.version = c.Object().TransformVersion() - owner->Object().TransformVersion();
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    // Kinematic, as its pose is set from the body and not simulated; no response, so it reports
    // overlaps without pushing.
    s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.tag = ObjectTag{};
    s.tag.body = owner;
    s.tag.collider = &c;
    s.object->setUserPointer(&s.tag);
    UpdateColliderTag(c);
    ApplySurface(s.object.get(), c.EffectiveMaterial());
    // Placed before being added, so that the broad phase starts with the right box.
    if (owner->Slot().inWorld) {
      PlaceAttachedTriggers(*owner);
      dynamics_->addCollisionObject(s.object.get(), 1, -1);
    }
    // Otherwise the owner's first rebuild adds it.
  } else {
    AttachStatic(c, c.IsTrigger());
  }
}

// Takes a collider out of its current place and leaves it as Placement::None, keeping its shape
// and object for a later attach. Nothing placed means nothing to undo.
void PhysicsWorld::Detach(Collider& c) {
  ColliderSlot& s = c.Slot();
  switch (s.placement) {
    case Placement::Child: {
      auto& list = s.owner->Slot().solids;
      size_t i = static_cast<size_t>(s.ownerIndex);
      // Removal moves the last entry into the gap and corrects its index. If the collider is
      // itself last, it is briefly written onto itself and its index is reset at the end. The
      // order no longer matches the compound, hence the rebuild.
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
    case Placement::None:
      break;
  }
  if (s.placement != Placement::None) ForgetPairsOf(c);
  // The refresh queue holds raw pointers, so an object that may soon be destroyed must not stay in
  // it.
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
  // The tag is complete before the object enters the world, so pairs formed on entry can already
  // be judged by layer.
  s.tag = ObjectTag{};
  s.tag.collider = &c;
  obj->setUserPointer(&s.tag);
  UpdateColliderTag(c);
  ApplySurface(obj, c.EffectiveMaterial());
  dynamics_->addCollisionObject(obj, 1, -1);
  // A static never moves by simulation, so it is kept asleep and does not count as an active
  // partner.
  obj->forceActivationState(ISLAND_SLEEPING);
  s.version = so.TransformVersion();
  // Changes of watched objects raise StillChangeCount, which is what makes Sync walk the collider
  // list.
  c.Object().WatchAsStill();
}

void PhysicsWorld::UpdateColliderTag(Collider& c) {
  ColliderSlot& s = c.Slot();
  uint32_t oldBits = s.tag.layerBits, oldMask = s.tag.collideMask;
  s.tag.layerBits = 1u << s.layer;
  s.tag.collideMask = Physics::LayerCollisionMask(s.layer);
  s.tag.mixed = !s.ignored.empty();
  s.tag.customMaterial = false;
  // Only added bits need a refresh, since overlaps turned down earlier must be found again. For
  // removed bits CollectPairs checks the current tag. Going from 0b0100 to 0b0010 counts as growth
  // because of the new bit.
  bool grew = (s.tag.layerBits & ~oldBits) || (s.tag.collideMask & ~oldMask);
  if (grew && s.object && s.object->getBroadphaseHandle()) RefreshFilter(s.object.get());
}

// Joins the layers and masks of all solids: layers 2 and 5 give layerBits 0x24. This may admit
// more than a single collider would, which is why mixed calls for a test per collider.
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
    // Compared by value, so separate materials with equal numbers do not count as custom.
    if (m.friction != first->friction || m.bounciness != first->bounciness) s.tag.customMaterial = true;
  }
  // The library object has one surface, taken from the first solid, or the default when there are
  // none.
  ApplySurface(s.body.get(), first ? *first : PhysicsMaterial{});
  bool grew = (s.tag.layerBits & ~oldBits) || (s.tag.collideMask & ~oldMask);
  if ((grew || s.refreshFilter) && s.inWorld) {
    RefreshFilter(s.body.get());
    for (Collider* t : s.triggers)
      if (t->Slot().object && t->Slot().object->getBroadphaseHandle()) RefreshFilter(t->Slot().object.get());
  }
  s.refreshFilter = false;
}

// Refills the compound, computes mass properties, and re-centres every child and trigger on the
// resulting centre of mass before the body is placed. It also performs the body's first entry into
// the world.
void PhysicsWorld::RebuildBody(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  s.dirty = false;
  SceneObject& obj = b.Object();
  Vector3 pos;
  Quaternion rot;
  // Nothing moved the object since the world last wrote it, so the body's own pose counts. It is
  // converted with the old centre of mass, which is replaced further down.
  if (s.inWorld && obj.TransformVersion() == s.writtenVersion) {
    glue::ObjectPose(s.body->getWorldTransform(), s.frameCenterOfMass, pos, rot);
  } else {
    pos = obj.Position();
    rot = obj.Rotation();
  }
  // Emptied from the back, so no child has to be moved into a gap.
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
    // Measured from the object's origin for now; the centre of mass is subtracted once it is
    // known.
    c->Slot().localPosition = p;
    c->Slot().localRotation = q;
    float v = c->Slot().geometry.volume;
    totalVolume += v;
    // Volume 1 at x = 0 and volume 3 at x = 4 add up to 12, and 12 / 4 puts the centre at x = 3.
    weighted += v * (p + q * c->Slot().geometry.centroid);
  }
  Vector3 com(0);
  // Fallback for a body without solid volume, such as one with only triggers: centre at the origin
  // and a small inertia that is not zero.
  Vector3 unitInertia(0.1f);
  if (totalVolume > 1e-12f) {
    com = weighted / totalVolume;
    glm::mat3 sum(0.f);
    for (Collider* c : s.solids) {
      const ColliderSlot& cs = c->Slot();
      // The shares add up to 1, so the result is the inertia of unit mass. Two unit cubes at x =
      // -1 and x = 1 have shares of 0.5 and give about 0.17 around x and 1.17 around y and z.
      float m = cs.geometry.volume / totalVolume;
      if (m <= 0.f) continue;
      btVector3 li;
      cs.shape->calculateLocalInertia(m, li);
      glm::mat3 r = glm::mat3_cast(cs.localRotation);
      glm::mat3 d(0.f);
      d[0][0] = static_cast<float>(li.x());
      d[1][1] = static_cast<float>(li.y());
      d[2][2] = static_cast<float>(li.z());
      // The shape's inertia is diagonal in its own frame, so it is turned into the body's axes
      // before being summed. Only the diagonal of the sum is kept.
      sum += r * d * glm::transpose(r);
      AddOuter(sum, cs.localPosition + cs.localRotation * cs.geometry.centroid - com, m);
    }
    unitInertia = Vector3(sum[0][0], sum[1][1], sum[2][2]);
  }
  // The returned centre is the one in force from here on; children, triggers and body frame must
  // all use the same value.
  com = b.StoreComputedMassProperties(com, unitInertia);
  s.frameCenterOfMass = com;
  uint64_t bodyVersion = obj.TransformVersion();
  for (Collider* c : s.solids) {
    ColliderSlot& cs = c->Slot();
    cs.localPosition -= com;
    // Added in the order of solids, so ownerIndex is also the child's index in the compound.
    // SyncBodyPose relies on this.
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
  // Built from the object's pose and the new centre, so a shifted centre of mass does not move the
  // object.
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
    // Triggers attached before the body was in the world have no proxy yet and enter now.
    if (to && !to->getBroadphaseHandle()) {
      PlaceAttachedTriggers(b);
      dynamics_->addCollisionObject(to, 1, -1);
    }
  }
  PlaceAttachedTriggers(b);
  if (b.Interpolate()) {
    // Both ends of the interpolation get the same pose, so nothing is blended from before the
    // rebuild.
    s.previousPosition = s.currentPosition = pos;
    s.previousRotation = s.currentRotation = rot;
  }
  // Marks this pose as known, or the next sync would take it for a move made by code.
  s.writtenVersion = obj.TransformVersion();
}

void PhysicsWorld::AddBodyToWorld(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  // Group 1 with mask -1 passes the library's bit test against every object added this way,
  // leaving layer rules to the tags.
  dynamics_->addRigidBody(s.body.get(), 1, -1);
  s.inWorld = true;
  s.body->activate(true);
}

void PhysicsWorld::RemoveBodyFromWorld(RigidBody& b) {
  detail::BodySlot& s = b.Slot();
  // Must precede any destruction of the body, since SyncPending follows the queued pointers.
  std::erase(refreshQueue_, static_cast<btCollisionObject*>(s.body.get()));
  dynamics_->removeRigidBody(s.body.get());
  s.inWorld = false;
}

// Takes in a moved or rescaled body object and, if asked, colliders moved within it. A dirty body
// is skipped because its rebuild reads all poses anyway.
void PhysicsWorld::SyncBodyPose(RigidBody& b, bool withChildren) {
  detail::BodySlot& s = b.Slot();
  if (!s.inWorld || s.dirty) return;
  const SceneObject& obj = b.Object();
  uint64_t v = obj.TransformVersion();
  if (v != s.writtenVersion) {
    // Scale changes geometry and mass, so moving the body is not enough. writtenVersion stays old
    // here, which makes the rebuild use the transform's pose.
    if (obj.LossyScale() != s.scale) {
      for (Collider* c : s.solids) c->Slot().shapeDirty = true;
      for (Collider* c : s.triggers) {
        // Triggers are outside the compound, so each is queued to have its own object updated.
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
    // Unsigned subtraction stays correct even if the child's version is the smaller number.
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
    // The false puts off the bounds update, so several moved children cost a single recalculation
    // after the loop.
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

// Puts the body where its object now is, without touching its velocity, and brings its box and
// triggers along.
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
    // A trigger shares its body's activity, because the dispatcher skips a pair when both objects
    // are inactive.
    o->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (o->getBroadphaseHandle()) dynamics_->updateSingleAabb(o);
  }
}

void PhysicsWorld::SyncStaticPose(Collider& c) {
  ColliderSlot& s = c.Slot();
  const SceneObject& obj = c.Object();
  uint64_t v = obj.TransformVersion();
  if (v == s.version) return;
  // Recorded before the scale check, so a rescaled collider is queued once and not again on every
  // pass.
  s.version = v;
  if (obj.LossyScale() != s.scale) {
    s.shapeDirty = true;
    MarkDirty(c);
    return;
  }
  // Must come before the move, while the proxy's box still covers the place being left.
  WakeAround(c);
  s.object->setWorldTransform(glue::MakeTransform(obj.Position() + obj.Rotation() * s.offset, obj.Rotation()));
  dynamics_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::WakeAround(const Collider& c) {
  const ColliderSlot& s = c.Slot();
  // Nothing rests on a trigger, and a collider without an object or proxy has no box to search.
  if (c.IsTrigger() || !s.object) return;
  const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
  if (!proxy) return;
  WakeSleepers wake;
  broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void PhysicsWorld::UpdateStaleAabbs() {
  if (!aabbsStale_) return;
  // Boxes are refitted here on demand, so several casts in a row pay for it once.
  aabbsStale_ = false;
  dynamics_->updateAabbs();
}

}  // namespace Korvane
