// Process-wide physics settings and the queries game code calls without holding a world:
// the layer table (names and numbers), the layer collision matrix, per-pair ignores, ray and segment casts.
// Casts run against the current PhysicsWorld; with none they hit nothing.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace Korvane::Physics {

constexpr int LAYER_COUNT = 32;
constexpr int DEFAULT_LAYER = 0;
constexpr uint32_t ALL_LAYERS = 0xffffffffu;
constexpr float DEFAULT_MAX_ANGULAR_SPEED = 7.f;  // rad/s: flung bodies tumble without spinning like tops
constexpr float CONTACT_OFFSET = 0.01f;           // pairs closer than this count as touching
inline const Vector3 DEFAULT_GRAVITY{0.f, -9.81f, 0.f};

// Layer table. Number 0 is "Default"; the application names the others (RegisterLayerNames).
std::string_view LayerToName(int layer);  // "" for an unnamed or out-of-range layer
int NameToLayer(std::string_view name);   // -1 when no layer has that name
void SetLayerName(int layer, std::string_view name);
void ResetLayerNames();  // back to "Default" and the registered names
// Names layers firstLayer, firstLayer + 1, ... for the life of the process (layer 0 stays "Default").
void RegisterLayerNames(int firstLayer, std::initializer_list<std::string_view> names);
uint32_t MaskOf(std::string_view name);   // 0 for an unknown name
template <class... Names>
uint32_t GetMask(const Names&... names) {
  return (MaskOf(std::string_view(names)) | ... | 0u);
}

// Collision matrix: symmetric; every pair of layers collides until content says otherwise.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
uint32_t LayerCollisionMask(int layer);  // layers that `layer` collides with
void ResetLayerCollisionMatrix();
uint32_t MatrixVersion();                // grows on every change, so worlds re-filter their pairs
// Static colliders on a quiet layer make no contact points with kinematic bodies (the ground under
// driven cars): the solver gives such a pair no response, so its points would only feed contact
// events, and the application says nothing wants those. A body that turns dynamic meets them as usual.
void SetQuietForKinematics(int staticLayer, bool quiet = true);
uint32_t QuietForKinematicsMask();

// Contacts and triggers between two particular colliders; permanent until undone or one is destroyed.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

// Casts. A zero direction or a negative length hits nothing. With back faces on, a cast that starts
// inside a collider hits it at distance 0; otherwise such a collider is not reported.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Math::INFINITY_F,
             uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Math::INFINITY_F,
             uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask = ALL_LAYERS,
              QueryTriggers triggers = QueryTriggers::Collide);
bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = ALL_LAYERS,
              QueryTriggers triggers = QueryTriggers::Collide);
void SetQueriesHitBackfaces(bool hit);
bool QueriesHitBackfaces();

// Gravity of the current world (the default when there is none).
Vector3 Gravity();
void SetGravity(const Vector3& gravity);

// Hint that the live world lies within `worldBounds`. The broad phase here is a dynamic tree that
// needs no regions, so this only records the bounds.
void RebuildBroadphase(const Bounds& worldBounds, int subdivisions);
Bounds BroadphaseBounds();

}  // namespace Korvane::Physics
