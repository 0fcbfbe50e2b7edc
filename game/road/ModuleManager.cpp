/*
 * Keeps two roads laid end to end and recycles the rear one ahead of the other as the despawn
 * position advances. Initialize must come first, since it creates the roads and the lane-object
 * pools; BeginModuleGeneration then lays both roads, and UpdateRoadModuleGeneration swaps and
 * relays them one at a time. Each relaying ends in UpdateWorldBounds, which moves the floor and
 * the broad-phase region along. The closest-crossing searches read the same two roads, active one
 * first.
 */
#include "game/road/ModuleManager.h"

#include <limits>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/LayerMaskCache.h"
#include "game/level/Level.h"
#include "game/level/Phase.h"

namespace Korvane {
namespace {
constexpr float FLOOR_WIDTH = 22.5f;        // five lanes of 4.5 m
constexpr float FLOOR_THICKNESS = 1.f;      // its top lies at height 0
constexpr float WORLD_BOUNDS_HEIGHT = 8.f;
constexpr float WORLD_BOUNDS_LIFT = 3.f;
constexpr int BROADPHASE_SUBDIVISIONS = 8;

std::vector<int> MakeLaneNumbersTemp() {
  std::vector<int> v;
  v.reserve(5);
  return v;
}

// Crossings ahead of `position` within range, over one road's pool. A candidate beyond the range
// tells the caller that the next road's crossings lie farther still.
template <class T, class Usable>
void SearchPool(Pool<T>* pool, const Vector3& position, float minDistance, float maxDistance, Usable usable,
                bool stopBeyond, T*& best, float& bestDistance, bool& searchNext) {
  // best and bestDistance are carried in from the caller, so a second call on another road
  // replaces the result only with something nearer.
  if (!pool) return;
  for (T* m : *pool) {
    if (!usable(*m) || !m->IsActive()) continue;
    const Vector3 p = m->Object().Position();
    // Only z decides what counts as ahead, while the distance below is measured in all three axes.
    if (p.z < position.z) continue;
    const float d = Math::Distance(position, p);
    if (d < minDistance) continue;
    if (d > maxDistance) {
      // With maxDistance 100, a usable crossing 150 m ahead on the active road rules out the next
      // road. One that is unusable or inactive never gets this far and rules out nothing.
      if (stopBeyond) searchNext = false;
      continue;
    }
    if (d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
}

template <class T, class PoolOf, class Usable>
T* FindClosest(Road* active, Road* next, PoolOf poolOf, const Vector3& position, float minDistance, float maxDistance,
               Usable usable) {
  T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  bool searchNext = true;
  if (active) SearchPool(poolOf(*active), position, minDistance, maxDistance, usable, true, best, bestDistance, searchNext);
  if (!searchNext) return best;
  if (next) SearchPool(poolOf(*next), position, minDistance, maxDistance, usable, false, best, bestDistance, searchNext);
  return best;
}
}  // namespace

std::vector<int> ModuleManager::LaneNumbersTemp = MakeLaneNumbersTemp();

void ModuleManager::Initialize(Level* level) {
  if (!level) return;
  if (!worldRoadCollider) {
    // The scene did not author a floor: make one on an object of its own, since it is moved around.
    SceneObject* floor = GetWorld().CreateObject("WorldRoadCollider");
    const int layer = LayerMaskCache::FloorLayer();
    // A negative layer means there is none to assign, so the floor keeps the layer it was created
    // with.
    if (layer >= 0) floor->SetLayer(layer);
    worldRoadCollider = floor->AddComponent<BoxCollider>();
  }
  activeRoad_ = std::make_unique<Road>(*level);
  nextRoad_ = std::make_unique<Road>(*level);
  InitializeLaneObjects(*level);
}

void ModuleManager::BeginModuleGeneration(const Vector3& relative, Phase* phase) {
  roadStart_ = relative;
  if (!activeRoad_ || !nextRoad_ || !phase) return;
  // The active road must be generated first, because its end position is where the next road
  // starts.
  activeRoad_->Generate(relative, *phase, nullptr);
  nextRoad_->Generate(activeRoad_->EndPosition(), *phase, activeRoad_.get());
  UpdateWorldBounds();
}

// The old active road is despawned only as it is regenerated ahead, so no module vanishes in view.
bool ModuleManager::UpdateRoadModuleGeneration(const Vector3& despawnPosition, float generateOffset, Phase* phase) {
  if (!activeRoad_ || !nextRoad_ || !phase) return false;
  // With an offset of 50 and a road ending at z 300, nothing happens while the despawn position is
  // below z 250; from 250 on the road is recycled.
  if (activeRoad_->EndPosition().z > despawnPosition.z + generateOffset) return false;
  // Only the pointers change hands. The swap has to precede Generate: the road ahead becomes the
  // active one, and its end is the start of the recycled one.
  std::swap(activeRoad_, nextRoad_);
  nextRoad_->Generate(activeRoad_->EndPosition(), *phase, activeRoad_.get());
  UpdateWorldBounds();
  return true;
}

void ModuleManager::UpdateWorldBounds() {
  if (!activeRoad_ || !nextRoad_) return;
  // The region runs from the first module of the active road to the last of the next; a road
  // without that module contributes its whole bounds.
  Bounds b = activeRoad_->StartModule() ? activeRoad_->StartModule()->Bounds() : activeRoad_->GetRoadBounds();
  b.Encapsulate(nextRoad_->EndModule() ? nextRoad_->EndModule()->Bounds() : nextRoad_->GetRoadBounds());
  const Vector3 size = b.Size();
  // The height is fixed whatever the modules measure: around a centre at height 0 the region spans
  // -1 to 7, which takes in the whole thickness of the floor.
  worldBounds = Bounds(b.center + Vector3(0, WORLD_BOUNDS_LIFT, 0), Vector3(size.x, WORLD_BOUNDS_HEIGHT, size.z));
  if (worldRoadCollider) {
    // A centre at -0.5 with thickness 1 puts the top of the floor at 0.
    worldRoadCollider->Object().SetPosition(Vector3(worldBounds.center.x, -FLOOR_THICKNESS / 2, worldBounds.center.z));
    worldRoadCollider->SetSize(Vector3(FLOOR_WIDTH, FLOOR_THICKNESS, worldBounds.Size().z));
  }
  Physics::RebuildBroadphase(worldBounds, BROADPHASE_SUBDIVISIONS);
}

Vector3 ModuleManager::GetActiveRoadCenterPosition() const {
  // Without roads this is the last start given to BeginModuleGeneration, which stores it before
  // its own checks.
  return activeRoad_ ? activeRoad_->GetRoadBounds().center : roadStart_;
}

Junction* ModuleManager::FindClosestJunction(const Vector3& position, float minDistance, float maxDistance) {
  return FindClosest<Junction>(
      activeRoad_.get(), nextRoad_.get(), [](Road& r) { return r.JunctionPool(); }, position, minDistance, maxDistance,
      [](const Junction& j) { return !j.Blocked; });
}

// A railway that already has a train in a lane is passed over, as a blocked junction is above.
Railway* ModuleManager::FindClosestRailway(const Vector3& position, float minDistance, float maxDistance) {
  return FindClosest<Railway>(
      activeRoad_.get(), nextRoad_.get(), [](Road& r) { return r.RailwayPool(); }, position, minDistance, maxDistance,
      [](const Railway& r) { return !r.TrainInAnyLane(); });
}

}  // namespace Korvane
