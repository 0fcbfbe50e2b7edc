// Value types of the physics module: force modes, query options, surface materials, contacts and ray hits.
// Depends on the core math only; game code uses these without seeing the physics library underneath.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace Korvane {

class Collider;
class RigidBody;
class SceneObject;

enum class ForceMode {
  Force,           // mass-scaled, spread over the next step
  Acceleration,    // mass ignored, spread over the next step
  Impulse,         // mass-scaled, at once
  VelocityChange,  // mass ignored, at once
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

// Surface of a collider. Shared by identity; a collider without one uses the defaults.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.f;
};

struct ContactPoint {
  Vector3 point{0};
  Vector3 normal{0};          // points out of the other collider into this one
  float separation = 0.f;     // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side's view of a collider pair that started touching in the last physics step.
struct Contact {
  static constexpr int MAX_POINTS = 4;

  Collider* thisCollider = nullptr;
  Collider* other = nullptr;
  RigidBody* thisBody = nullptr;   // null for a static collider
  RigidBody* otherBody = nullptr;
  Vector3 relativeVelocity{0};     // other's velocity minus this one's, before the step resolved the contact
  int pointCount = 0;
  std::array<ContactPoint, MAX_POINTS> points{};

  const ContactPoint& GetContact(int i) const { return points[static_cast<size_t>(i)]; }
  SceneObject& OtherObject() const;       // the other collider's own object
  SceneObject& OtherRoot() const;         // topmost object above the other collider
  SceneObject& OtherBodyObject() const;   // the other body's object, else the other collider's object
};

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0.f;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;

  SceneObject* Object() const;      // the collider's own object (its tag is the hit's tag)
  SceneObject* BodyObject() const;  // the body's object, else the collider's object
  SceneObject* Root() const;        // topmost object above the collider
};

}  // namespace Korvane
