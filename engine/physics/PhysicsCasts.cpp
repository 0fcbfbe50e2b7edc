// The physics world's casts.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldParts.h"
#include "engine/physics/ShapeRay.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {
namespace {

constexpr float kRayReach = 1e6f;

}  // namespace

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
    // Most boxes a ray crosses are on layers it does not look for (the floor under a look-ahead, the
    // car under its own shadow's ray): those are passed over before any of their geometry is placed.
    if ((tag->layerBits & mask) == 0) return true;
    if (tag->collider) {
      Collider& c = *tag->collider;
      if (Wanted(c) && MayReach(obj->getWorldTransform().getOrigin(), c.Slot().reach))
        Test(c, obj->getWorldTransform());
      return true;
    }
    const detail::BodySlot& s = tag->body->Slot();
    const btTransform& frame = s.body->getWorldTransform();
    for (Collider* c : s.solids) {
      const ColliderSlot& cs = c->Slot();
      if (Wanted(*c) && MayReach(frame * ToBt(cs.localPosition), cs.reach))
        Test(*c, frame * glue::MakeTransform(cs.localPosition, cs.localRotation));
    }
    return true;
  }

  // Whether the ray, up to the nearest hit so far, passes within `reach` of a shape's origin: a body's
  // box is crossed by rays that miss most of its parts. Generous by a hair, so rounding never drops a hit.
  bool MayReach(const btVector3& shapeOrigin, float reach) const {
    const Vector3 v = FromBt(shapeOrigin) - origin;
    const float t = Math::Clamp(glm::dot(v, direction), 0.f, std::min(best, maxDistance));
    const Vector3 off = v - direction * t;
    const float r = reach * 1.001f + 1e-4f;
    return glm::dot(off, off) <= r * r;
  }

  bool Wanted(const Collider& c) const {
    if ((mask & (1u << c.Slot().layer)) == 0) return false;
    return !(c.IsTrigger() && triggers == QueryTriggers::Ignore);
  }

  void Test(Collider& c, const btTransform& shapeFrame) {
    const ColliderSlot& s = c.Slot();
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
