// The lane-object half of the module manager: its four pools, placement on every new road and the
// removal of what the player has left behind.
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/laneobjects/LaneObjectLayers.h"
#include "game/level/Level.h"
#include "game/road/ModuleManager.h"

namespace Korvane {

// Creates a pool only for the kinds the level can spawn. The other pools stay null, which the
// placement and despawn passes take as nothing to do.
void ModuleManager::InitializeLaneObjects(Level& level) {
  // Ghosts must rest on the floor without touching cars, and pickups be reached by the player alone.
  LaneObjectLayers::Apply();
  if (level.CanSpawnLaneDecals())
    laneDecalPool_ = std::make_unique<Pool<LaneDecal>>(nullptr, LANE_OBJECT_POOL_SIZE, level.ExtractAllDecalInfo());
  if (level.CanSpawnLaneBlocks())
    laneBlockPool_ = std::make_unique<Pool<LaneBlock>>(nullptr, LANE_OBJECT_POOL_SIZE, level.ExtractAllLaneBlockInfo());
  if (level.CanSpawnValuables())
    valuablePickupPool_ =
        std::make_unique<Pool<ValuablePickup>>(nullptr, LANE_OBJECT_POOL_SIZE, level.ExtractAllValuablePickupInfo());
  if (level.CanSpawnAbilities())
    abilityPickupPool_ =
        std::make_unique<Pool<AbilityPickup>>(nullptr, LANE_OBJECT_POOL_SIZE, level.ExtractAllAbilityPickupInfo());
}

// Works on the next road alone, so it belongs after that road has been generated. The callback is
// raised even when chance placed nothing.
void ModuleManager::NextRoadLaneObjectSpawnCheck(std::array<Lane, 5>& mainLanes, Level* level) {
  if (!level || !nextRoad_) return;
  LaneObjectsSpawnCheck(*nextRoad_, mainLanes, *level);
  if (RoadLaneObjectsSpawned) RoadLaneObjectsSpawned();
}

// Blocks go first on each module, so they take their places before pickups, and pickups before decals.
void ModuleManager::LaneObjectsSpawnCheck(Road& road, std::array<Lane, 5>& mainLanes, Level& level) {
  auto placeOn = [&](Module& module) {
    // Both the taken places and the last record start afresh for each module, so what stands on
    // one module does not restrict the next.
    LaneStatus status;
    const LaneObjectSpawnInfo* lastSpawned = nullptr;
    const Vector3 p = module.Object().Position();
    if (level.CanSpawnLaneBlocks())
      for (int attempt = 0; attempt < 2; ++attempt)
        LaneObjectSpawnCheckMain(p, mainLanes, level.LaneBlockSpawnChance(), laneBlockPool_.get(),
                                 level.LaneBlockSpawnCollection(), lastSpawned, status);
    if (level.CanSpawnAbilities())
      LaneObjectSpawnCheckMain(p, mainLanes, level.AbilitySpawnChance(), abilityPickupPool_.get(),
                               level.AbilityPickupSpawnCollection(), lastSpawned, status);
    if (level.CanSpawnValuables())
      LaneObjectSpawnCheckMain(p, mainLanes, level.ValuableSpawnChance(), valuablePickupPool_.get(),
                               level.ValuablePickupSpawnCollection(), lastSpawned, status);
    if (level.CanSpawnLaneDecals())
      LaneObjectSpawnCheckMain(p, mainLanes, level.DecalSpawnChance(), laneDecalPool_.get(),
                               level.DecalSpawnCollection(), lastSpawned, status);
  };
  // The three pools hold different module types; the generic parameter accepts each of them, and
  // the loop then treats the members as plain modules.
  auto placeOnPool = [&](auto* pool) {
    if (!pool) return;
    for (Module* m : *pool)
      if (m->IsActive()) placeOn(*m);
  };
  placeOnPool(road.MainStartCapPool());
  placeOnPool(road.MainPool());
  placeOnPool(road.MainEndCapPool());

  // A blocked junction receives no junction traffic and no chase vehicles.
  Pool<Junction>* junctions = road.JunctionPool();
  WeightedCollection<LaneBlockSpawnInfo>* blocks = level.LaneBlockSpawnCollection();
  // Without block records or the permission to spawn blocks, no junction is closed at all.
  if (!level.CanSpawnLaneBlocks() || !junctions || !blocks) return;
  for (Junction* j : *junctions) {
    if (!j->IsActive()) continue;
    // A junction with no spawn info gets a chance of 0.
    const float chance = j->JunctionSpawnInfo ? j->JunctionSpawnInfo->BlockChance() : 0.f;
    if (Random::Value() > chance) continue;
    LaneBlockSpawnInfo* info = nullptr;
    // Each side draws its own record, so the two rows may consist of different blocks.
    if (blocks->TryGetRandomItem(info)) JunctionLaneBlockFill(JUNCTION_BLOCK_X, *j, *info);
    if (blocks->TryGetRandomItem(info)) JunctionLaneBlockFill(-JUNCTION_BLOCK_X, *j, *info);
    // This flag is what makes FindClosestJunction skip the junction.
    j->Blocked = true;
  }
}

// An exhausted pool ends the attempt; what it placed already stays. A record that placed something
// on this module last is not placed there again by the next attempt.
template <class T, class Info>
void ModuleManager::LaneObjectSpawnCheckMain(const Vector3& modulePosition, std::array<Lane, 5>& mainLanes,
                                             float spawnChance, Pool<T>* pool, WeightedCollection<Info>* collection,
                                             const LaneObjectSpawnInfo*& lastSpawned, LaneStatus& status) {
  if (!pool || !collection) return;
  // One draw decides the whole attempt, not each lane: with a chance of 0.3, a draw of 0.5 leaves
  // the module without this kind for this attempt.
  if (Random::Value() > spawnChance) return;
  Info* info = nullptr;
  if (!collection->TryGetRandomItem(info) || !info) return;
  // lastSpawned changes only when something was placed, so a record that found no free place can
  // be drawn again by the second block attempt.
  if (info == lastSpawned) return;

  // Takes an inactive copy of the record's template, spawns it and ties it to its lane. False
  // means that no copy was left, and both callers then give up the attempt.
  auto place = [&](Lane& lane, const Vector3& position) {
    T* member = nullptr;
    if (!pool->TryGetInactiveFromPool(info->Template(), member)) return false;
    member->Spawn(position, info->GetSpawnRotation());
    member->SetLane(&lane);
    lastSpawned = info;
    return true;
  };

  Vector3 position;
  if (info->SpawnOption() == SpawnOption::Random) {
    // This list is static and shared, and the loop below empties it as it goes, so its contents
    // must not be relied on across calls.
    std::vector<int>& lanes = LaneNumbersTemp;
    info->GetSpawnableLaneNumbers(lanes);
    // The upper end is exclusive, hence the + 1: a maximum of 3 asks for 1, 2 or 3 objects.
    const int want = Random::Range(1, info->MaxRandomSpawn() + 1);
    int remaining = static_cast<int>(lanes.size());
    if (remaining == 0) return;
    int placed = 0;
    while (remaining > 0 && placed < want) {
      const int i = Random::Range(0, remaining);
      // Lane numbers start at 1 and array indices at 0, so the list may hold only numbers from 1
      // to 5.
      Lane& lane = mainLanes[static_cast<size_t>(lanes[static_cast<size_t>(i)] - 1)];
      if (TryGetMainLaneSpawnPosition(modulePosition, *info, lane, status, position)) {
        if (!place(lane, position)) return;
        ++placed;
      }
      // A drawn lane leaves the list whether or not it was used, so no lane is tried twice and the
      // loop must end. From lanes 1, 3, 5 with two wanted, drawing a taken lane 3 leaves 1 and 5
      // with placed still 0.
      lanes.erase(lanes.begin() + i);
      --remaining;
    }
    return;
  }
  // With other spawn options there is no draw of lanes: each lane the record allows is filled from
  // left to right wherever a place is found.
  for (int n = 1; n <= LaneObjectSpawnInfo::LANE_COUNT; ++n) {
    Lane& lane = mainLanes[static_cast<size_t>(n - 1)];
    if (!info->CanSpawnInLane(n) || !TryGetMainLaneSpawnPosition(modulePosition, *info, lane, status, position))
      continue;
    if (!place(lane, position)) return;
  }
}

// The template body lives in this source file, so other files can link only against the kinds
// instantiated here. A new kind of lane object needs its own instantiation.
template void ModuleManager::LaneObjectSpawnCheckMain<LaneDecal, DecalSpawnInfo>(
    const Vector3&, std::array<Lane, 5>&, float, Pool<LaneDecal>*, WeightedCollection<DecalSpawnInfo>*,
    const LaneObjectSpawnInfo*&, LaneStatus&);
template void ModuleManager::LaneObjectSpawnCheckMain<LaneBlock, LaneBlockSpawnInfo>(
    const Vector3&, std::array<Lane, 5>&, float, Pool<LaneBlock>*, WeightedCollection<LaneBlockSpawnInfo>*,
    const LaneObjectSpawnInfo*&, LaneStatus&);
template void ModuleManager::LaneObjectSpawnCheckMain<ValuablePickup, ValuablePickupSpawnInfo>(
    const Vector3&, std::array<Lane, 5>&, float, Pool<ValuablePickup>*, WeightedCollection<ValuablePickupSpawnInfo>*,
    const LaneObjectSpawnInfo*&, LaneStatus&);
template void ModuleManager::LaneObjectSpawnCheckMain<AbilityPickup, AbilityPickupSpawnInfo>(
    const Vector3&, std::array<Lane, 5>&, float, Pool<AbilityPickup>*, WeightedCollection<AbilityPickupSpawnInfo>*,
    const LaneObjectSpawnInfo*&, LaneStatus&);

// Each lane holds one ground object and one high object per module. A ground place needs the lane
// clear at its own spawn point; the high place needs no test.
bool ModuleManager::TryGetMainLaneSpawnPosition(const Vector3& modulePosition, const LaneObjectSpawnInfo& spawnInfo,
                                                const Lane& lane, LaneStatus& status, Vector3& position) {
  // The number comes from the lane itself, not from its array index. A lane numbered outside 1..5
  // is clear at neither height and so receives nothing.
  const int n = lane.Number();
  const bool low = status.LowClear(n);
  const bool high = status.HighClear(n);
  const bool fallback = spawnInfo.AllowSpawnLevelFallback();
  auto ground = [&] {
    // The physics test comes before the place is marked, so a lane with something standing in it
    // does not use up its ground place.
    if (!lane.ClearForSpawn(LANE_CLEAR_LENGTH)) return false;
    position = modulePosition + Vector3(lane.spawnPosition.x, spawnInfo.GetLowSpawnOffset(), 0);
    status.BlockLow(n);
    return true;
  };
  auto top = [&] {
    // x comes from the lane, z from the module: lane 2 at x -4.5 on a module at (0, 0, 60) gives
    // (-4.5, 3.5, 60).
    position = modulePosition + Vector3(lane.spawnPosition.x, HIGH_SPAWN_HEIGHT, 0);
    status.BlockHigh(n);
    return true;
  };
  bool ok = false;
  // For a ground record whose low place is taken, the high one is used only if it is free and
  // fallback is allowed. Other records mirror this, starting high. The order of the conditions
  // matters, because ground() and top() mark the place as they succeed.
  if (spawnInfo.GetSpawnLevel() == SpawnLevel::Ground) ok = low ? ground() : (high && fallback && top());
  else ok = high ? top() : (low && fallback && ground());
  if (!ok) position = Vector3(0);
  return ok;
}

void ModuleManager::JunctionLaneBlockFill(float xOffset, Junction& junction, const LaneBlockSpawnInfo& blockInfo) {
  if (!laneBlockPool_) return;
  std::vector<Lane>& lanes = junction.Lanes();
  // The smaller of the two counts keeps the index inside the lane list.
  const int count = std::min(junction.LaneCount(), static_cast<int>(lanes.size()));
  for (int i = 0; i < count; ++i) {
    LaneBlock* block = nullptr;
    // When the pool runs out the row stays partly filled, starting from lane 1.
    if (!laneBlockPool_->TryGetInactiveFromPool(blockInfo.Template(), block)) return;
    Lane& lane = lanes[static_cast<size_t>(i)];
    // The extra quarter turn about the vertical axis sets the block across traffic that runs along
    // x, whereas the record's rotation alone suits main lanes along z.
    block->Spawn(Vector3(xOffset, 0, lane.spawnPosition.z), blockInfo.GetSpawnRotation() * Math::Euler(0, 90, 0));
    block->SetLane(&lane);
  }
}

// ---- despawning ----

template <class T>
void ModuleManager::DespawnLaneObjectsCheck(Pool<T>* pool, const Vector3& despawnPosition) {
  if (!pool) return;
  for (T* m : pool->Reversed()) {
    if (!m->IsActive()) continue;
    const Vector3 p = m->Object().Position();
    // Both tests are strict: with a despawn z of 100, an object at 99.9 goes and one at exactly
    // 100 stays. The height test catches objects that fell off the road while still ahead.
    if (p.y < DESPAWN_ZONE_Y || p.z < despawnPosition.z) m->Despawn();
  }
}

template <class T>
void ModuleManager::DespawnLaneObjects(Pool<T>* pool) {
  // Unlike the check above, this clears active members wherever they are.
  if (!pool) return;
  for (T* m : pool->Reversed())
    if (m->IsActive()) m->Despawn();
}

void ModuleManager::DespawnLaneObjectsCheck(const Vector3& despawnPosition) {
  // The two-argument calls pick the template overload, once per pool.
  DespawnLaneObjectsCheck(laneBlockPool_.get(), despawnPosition);
  DespawnLaneObjectsCheck(valuablePickupPool_.get(), despawnPosition);
  DespawnLaneObjectsCheck(abilityPickupPool_.get(), despawnPosition);
  DespawnLaneObjectsCheck(laneDecalPool_.get(), despawnPosition);
}

void ModuleManager::DespawnAllLaneObjects() {
  DespawnLaneObjects(laneBlockPool_.get());
  DespawnLaneObjects(laneDecalPool_.get());
  DespawnLaneObjects(valuablePickupPool_.get());
  DespawnLaneObjects(abilityPickupPool_.get());
}

}  // namespace Korvane
