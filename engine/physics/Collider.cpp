/*
 * Connects collision shapes to the physics world and turns their local settings into scaled
 * geometry. Enabling registers a collider, disabling or destroying it unregisters it, and setters
 * mark it dirty while it has a world. Each shape's Describe fills a ColliderGeometry with the
 * scale applied but not the rotation, and returns the shape's offset from the object; WorldBounds
 * then adds the object's pose.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/physics/BulletGlue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeRay.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {
namespace {

// Atomic, so colliders constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextColliderId{1};
const PhysicsMaterial kDefaultMaterial{};

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

namespace detail {
ColliderSlot::ColliderSlot() = default;
ColliderSlot::~ColliderSlot() = default;
}  // namespace detail

Collider::Collider() : id_(nextColliderId.fetch_add(1)) {}

Collider::~Collider() {
  if (slot_.world) slot_.world->Unregister(*this);
  // Ignore links run both ways, so this collider must leave every partner's list or a dangling
  // pointer would stay there.
  for (Collider* other : slot_.ignored) std::erase(other->slot_.ignored, this);
  slot_.ignored.clear();
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (slot_.world) slot_.world->MarkDirty(*this);
}

void Collider::SetMaterial(const PhysicsMaterial* material) {
  // Compares pointers, not contents: setting the same material again after editing its values
  // marks nothing dirty. The material is not owned and must outlive its use here.
  if (material_ == material) return;
  material_ = material;
  if (slot_.world) slot_.world->MarkDirty(*this);
}

const PhysicsMaterial& Collider::EffectiveMaterial() const { return material_ ? *material_ : kDefaultMaterial; }

void Collider::MarkShapeDirty() {
  // Set even without a world, so a change made while unregistered is still recorded.
  slot_.shapeDirty = true;
  if (slot_.world) slot_.world->MarkDirty(*this);
}

Bounds Collider::WorldBounds() const {
  const SceneObject& obj = Object();
  detail::ColliderGeometry g;
  Vector3 offset = Describe(obj.LossyScale(), g);
  Bounds local = detail::GeometryBounds(g);
  Quaternion r = obj.Rotation();
  glm::mat3 m = glm::mat3_cast(r);
  Vector3 center = obj.Position() + r * (offset + local.center);
  Vector3 ext(0);
  // Absolute matrix elements give the tightest axis-aligned box around the rotated local box. Half
  // extents (1, 1, 1) turned 45 degrees about z give x = 0.707 + 0.707 = 1.414, and z stays 1.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ext[i] += std::fabs(m[j][i]) * local.extents[j];
  Bounds b;
  b.center = center;
  b.extents = ext;
  return b;
}

void Collider::OnEnable() {
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetWorld())) pw->Register(*this);
}

void Collider::OnDisable() {
  if (slot_.world) slot_.world->Unregister(*this);
}

void Collider::OnDestroy() {
  if (slot_.world) slot_.world->Unregister(*this);
  for (Collider* other : slot_.ignored) std::erase(other->slot_.ignored, this);
  // With the list emptied here, the destructor's own pass over it finds nothing left to unlink.
  slot_.ignored.clear();
}

// ---- shapes ----

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  MarkShapeDirty();
}

Vector3 BoxCollider::Describe(const Vector3& scale, detail::ColliderGeometry& out) const {
  out.kind = ColliderShape::Box;
  // The absolute value keeps mirrored scales valid: size 2 at scale -3 gives a half extent of 3.
  out.halfExtents = glm::abs(size_ * scale) * 0.5f;
  out.volume = 8.f * out.halfExtents.x * out.halfExtents.y * out.halfExtents.z;
  out.centroid = Vector3(0);
  return center_ * scale;
}

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

Vector3 SphereCollider::Describe(const Vector3& scale, detail::ColliderGeometry& out) const {
  out.kind = ColliderShape::Sphere;
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, -3, 2)
  // becomes 1.5.
  out.radius = std::fabs(radius_) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
  out.volume = 4.f / 3.f * Math::PI * out.radius * out.radius * out.radius;
  out.centroid = Vector3(0);
  return center_ * scale;
}

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  // The axis indexes the scale vector in Describe, so it must stay within 0 to 2.
  direction_ = Math::Clamp(axis, 0, 2);
  MarkShapeDirty();
}

Vector3 CapsuleCollider::Describe(const Vector3& scale, detail::ColliderGeometry& out) const {
  out.kind = ColliderShape::Capsule;
  out.axis = direction_;
  // The radius follows the larger scale of the two axes across the capsule; for axis 1 those are 2
  // and 0.
  float across = MaxAbs(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  out.radius = std::fabs(radius_) * across;
  float length = std::fabs(height_ * scale[direction_]);
  // Half the straight part, without the caps: height 2 and radius 0.5 leave 0.5. A height below
  // the diameter clamps to 0, which makes the capsule a sphere.
  out.halfHeight = std::max(0.f, length * 0.5f - out.radius);
  float r = out.radius;
  out.volume = Math::PI * r * r * (2.f * out.halfHeight) + 4.f / 3.f * Math::PI * r * r * r;
  out.centroid = Vector3(0);
  return center_ * scale;
}

void ConvexCollider::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

Vector3 ConvexCollider::Describe(const Vector3& scale, detail::ColliderGeometry& out) const {
  out.kind = ColliderShape::Convex;
  out.points.clear();
  out.points.reserve(points_.size());
  for (const Vector3& p : points_) out.points.push_back(p * scale);
  // Needs the complete scaled point list, so it runs last. The offset is zero because the points
  // already carry their position relative to the object.
  detail::BuildHull(out);
  return Vector3(0);
}

}  // namespace Korvane
