// Colliders: the shapes of bodies, trigger volumes and static scenery.
// A collider belongs to the nearest RigidBody up its hierarchy; without one it is static. Its layer and
// tag are its own object's. Several colliders may share a body; each has its own enabled and trigger
// flags and surface material.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace Korvane {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Convex };

namespace detail {

// What the broad and narrow phases know of one physics-library object (a body, a trigger, a static).
struct ObjectTag {
  RigidBody* body = nullptr;      // owning body; null for a static collider
  Collider* collider = nullptr;   // the one collider of a trigger or static object; null for a body
  uint32_t layerBits = 0;         // layers of the object's colliders
  uint32_t collideMask = 0;       // layers any of them collides with
  bool mixed = false;             // colliders differ in layer or ignore particular partners
  bool customMaterial = false;    // some collider has its own surface material
};

// Geometry of a collider in its shape frame (the object's pose moved by the centre), scale applied.
struct ColliderGeometry {
  ColliderShape kind = ColliderShape::Box;
  Vector3 halfExtents{0.5f};  // box
  float radius = 0.5f;        // sphere, capsule
  float halfHeight = 0.f;     // capsule: half the length of the straight part
  int axis = 1;               // capsule: 0 x, 1 y, 2 z
  std::vector<Vector3> points;      // convex hull vertices
  std::vector<Vector4> planes;      // convex hull faces: xyz outward normal, w offset (n.p <= w inside)
  Vector3 centroid{0};
  float volume = 0.f;
};

enum class Placement : uint8_t { None, Child, AttachedTrigger, Static };

// Bookkeeping of the physics world; engine-internal.
struct ColliderSlot {
  PhysicsWorld* world = nullptr;
  int worldIndex = -1;
  bool dirty = false;           // placement must be re-resolved
  bool shapeDirty = true;       // geometry must be rebuilt
  bool queued = false;
  Placement placement = Placement::None;
  RigidBody* owner = nullptr;
  int ownerIndex = -1;          // index in the owner's solid or trigger list
  int layer = 0;
  uint32_t layerVersion = 0;
  uint64_t version = 0;         // static: transform version; attached: version relative to the body
  Vector3 scale{1};
  Vector3 offset{0};            // scaled centre in the object's frame
  Vector3 localPosition{0};     // attached: shape frame in the body's frame (centre of mass origin)
  Quaternion localRotation{1, 0, 0, 0};
  ColliderGeometry geometry;
  float reach = 0.f;            // no point of the geometry lies farther than this from the shape frame's origin
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object when static or a trigger
  ObjectTag tag;
  std::vector<Collider*> ignored;
  ColliderSlot();
  ~ColliderSlot();
};

}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape Shape() const = 0;
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Shared, not owned; null means the default surface.
  const PhysicsMaterial* Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial* material);
  const PhysicsMaterial& EffectiveMaterial() const;
  // The body this collider belongs to, as of the last physics update; null when static.
  RigidBody* AttachedRigidBody() const { return slot_.owner; }
  // Axis-aligned box around the collider at its object's current transform.
  Bounds WorldBounds() const;
  // Stable creation serial; orders contact delivery.
  uint64_t Id() const { return id_; }

  detail::ColliderSlot& Slot() { return slot_; }
  const detail::ColliderSlot& Slot() const { return slot_; }
  // Fills the geometry for the given lossy scale; returns the centre offset in the object's frame.
  virtual Vector3 Describe(const Vector3& scale, detail::ColliderGeometry& out) const = 0;

 protected:
  Collider();
  void MarkShapeDirty();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint64_t id_;
  bool isTrigger_ = false;
  const PhysicsMaterial* material_ = nullptr;
  detail::ColliderSlot slot_;
};

class BoxCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Box; }
  const Vector3& Center() const { return center_; }
  const Vector3& Size() const { return size_; }
  void SetCenter(const Vector3& c);
  void SetSize(const Vector3& s);
  Vector3 Describe(const Vector3& scale, detail::ColliderGeometry& out) const override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
};

class SphereCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  const Vector3& Center() const { return center_; }
  float Radius() const { return radius_; }
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  Vector3 Describe(const Vector3& scale, detail::ColliderGeometry& out) const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
};

// Height is the whole length, caps included; the direction is the local axis it lies along (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  const Vector3& Center() const { return center_; }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);
  Vector3 Describe(const Vector3& scale, detail::ColliderGeometry& out) const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// The convex hull of a point set given in the object's local frame.
class ConvexCollider : public Collider {
 public:
  ColliderShape Shape() const override { return ColliderShape::Convex; }
  const std::vector<Vector3>& Points() const { return points_; }
  void SetPoints(std::vector<Vector3> points);
  Vector3 Describe(const Vector3& scale, detail::ColliderGeometry& out) const override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace Korvane
