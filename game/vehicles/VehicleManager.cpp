/*
 * Keeps traffic, chase vehicles and trains in pools, and decides when one enters or leaves the
 * road. Initialize builds the pools the level calls for and the player vehicle; until a pool
 * exists, its spawn and despawn checks do nothing. A spawn check passes a chain of tests (cap,
 * chance, record, lane, idle vehicle), and only then sets the lane and spawns. The counts tested
 * against the caps are fed by the vehicles' own spawn and despawn events, so the checks never
 * adjust them. The lane pickers share one scratch list, which each fills and empties within a
 * single call.
 */
#include "game/vehicles/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/VehicleInfo.h"
#include "game/level/Level.h"
#include "game/road/Junction.h"
#include "game/road/MainLanes.h"
#include "game/road/ModuleManager.h"
#include "game/road/Railway.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"

namespace Korvane::Management {
namespace {

// Subscribes or unsubscribes a counter pair to every member of a pool.
template <class T>
void Subscribe(Pool<T>* pool, VehicleManager* manager, void (VehicleManager::*spawn)(),
               void (VehicleManager::*despawn)(), bool add) {
  // A pool that was not built is skipped, so callers need not test for it. Vehicle raises these
  // events only when its active flag really changes, which keeps the two counter calls paired.
  if (!pool) return;
  for (T* v : *pool) {
    if (add) {
      v->OnVehicleSpawnEvent.Add(manager, spawn);
      v->OnVehicleDespawnEvent.Add(manager, despawn);
    } else {
      v->OnVehicleSpawnEvent.Remove(manager, spawn);
      v->OnVehicleDespawnEvent.Remove(manager, despawn);
    }
  }
}

// The shared scratch list of lane numbers: empty between calls.
std::vector<int>& Candidates() { return ModuleManager::LaneNumbersTemp; }

// One of the collected lane numbers with equal chance, or -1 when there is none; the list is left empty.
bool PickCandidate(int& lane) {
  std::vector<int>& c = Candidates();
  // The caller gives up this spawn when no lane qualifies; -1 is not a valid lane number.
  if (c.empty()) {
    lane = -1;
    return false;
  }
  lane = c[static_cast<size_t>(Random::Range(0, static_cast<int>(c.size())))];
  // Emptied after the draw, since the other lane pickers use the same list.
  c.clear();
  return true;
}

Lane* LaneOf(std::vector<Lane>& lanes, int number) {
  // Lane numbers start at 1 and the vector at 0: with four lanes, number 4 gives index 3, while 0
  // and 5 give null.
  return number >= 1 && number <= static_cast<int>(lanes.size()) ? &lanes[static_cast<size_t>(number - 1)] : nullptr;
}

Vector3 PositionOf(const Vehicle& v) { return v.Object().Position(); }

// Beyond its lane's end along x, in the lane's direction.
bool PastLaneEnd(const Vehicle& v, const Vector3& position) {
  const Lane* lane = v.Lane();
  if (!lane) return false;
  // Strictly beyond the end: with a despawn x of 40, a positive-flow vehicle is still inside at 40
  // and past it at 40.5. For negative flow the comparison is reversed.
  if (lane->Flow() == Flow::Positive) return position.x > lane->despawnPosition.x;
  if (lane->Flow() == Flow::Negative) return position.x < lane->despawnPosition.x;
  return false;
}

}  // namespace

VehicleManager::VehicleManager() = default;
VehicleManager::~VehicleManager() = default;

bool VehicleManager::ChancePasses(float chance) { return Random::Value() <= chance; }

void VehicleManager::Initialize(Level* level) {
  if (level) {
    // Main road and junctions draw on one traffic pool, so either kind of spawning is enough to
    // need it. A pool that already exists is kept with the records it was built from; a later
    // level can only add the kinds still lacking.
    if (!trafficPool_ && (level->CanSpawnMainVehicles() || level->CanSpawnJunctionVehicles())) {
      const std::vector<TrafficSpawnInfo*> infos = level->ExtractAllTrafficInfo();
      trafficPool_ = std::make_unique<Pool<TrafficVehicle>>(nullptr, maxActiveTrafficVehicleCount, infos);
      Subscribe(trafficPool_.get(), this, &VehicleManager::OnTrafficVehicleSpawn,
                &VehicleManager::OnTrafficVehicleDespawn, true);
      WarmTrafficLooks(infos);
    }
    if (!chasePool_ && level->CanSpawnChaseVehicles()) {
      chasePool_ =
          std::make_unique<Pool<ChaseVehicle>>(nullptr, maxActiveChaseVehicleCount, level->ExtractAllChaseInfo());
      Subscribe(chasePool_.get(), this, &VehicleManager::OnChaseSpawn, &VehicleManager::OnChaseDespawn, true);
      // Skins are drawn once here, while the cars are still waiting in the pool.
      for (ChaseVehicle* v : *chasePool_) v->DrawSkin();
    }
    if (!trainPool_ && level->CanSpawnRailwayVehicles()) {
      trainPool_ = std::make_unique<Pool<Train>>(nullptr, TRAIN_POOL_SIZE, level->ExtractAllTrainInfo());
      Subscribe(trainPool_.get(), this, &VehicleManager::OnTrainSpawn, &VehicleManager::OnTrainDespawn, true);
    }
  }
  // Outside the level test: the player vehicle is made even when there is no level.
  if (!playerVehicle_) CreatePlayerVehicle();
}

// Every pooled car wears its record's first preset from the start, so that no car's first trip
// out makes room for its skin in the middle of a run.
void VehicleManager::WarmTrafficLooks(const std::vector<TrafficSpawnInfo*>& infos) {
  const auto& partitions = trafficPool_->Partitions();
  // Partition p is matched with record p, so the pool must keep its partitions in the order of the
  // records it was given. The inner loop includes EndIndex: a partition from 4 to 6 covers three
  // cars.
  for (size_t p = 0; p < partitions.size() && p < infos.size(); ++p) {
    if (!infos[p] || infos[p]->vehicleColors.empty()) continue;
    for (int i = partitions[p].StartIndex(); i <= partitions[p].EndIndex(); ++i)
      if (TrafficVehicle* v = (*trafficPool_)[i]) v->ApplyColorPreset(infos[p]->vehicleColors.front());
  }
}

void VehicleManager::CreatePlayerVehicle() {
  // The selected model's template becomes the player vehicle, parked until the run spawns it.
  GlobalGameInfo* global = GameManager::GlobalInfo();
  const Info::VehicleInfo* selected = global ? global->SelectedVehicle() : nullptr;
  if (selected && selected->Template()) {
    SceneObject* obj = GetWorld().Instantiate(*selected->Template());
    playerVehicle_ = obj->GetComponent<Korvane::PlayerVehicle>();
    // A template lacking the component leaves nothing usable, so its object is destroyed and the
    // bare vehicle below takes over.
    if (!playerVehicle_) {
      Log::Error("Vehicle template \"" + selected->Template()->Name() + "\" has no player vehicle.");
      GetWorld().Destroy(obj);
    }
  }
  if (!playerVehicle_) {
    // No model selected (a bare run loop): a vehicle without body or looks keeps the run going.
    Log::Warning("No vehicle model selected: the run uses a bare player vehicle.");
    playerVehicle_ = GetWorld().CreateObject("PlayerVehicle")->AddComponent<Korvane::PlayerVehicle>();
  }
  // A new vehicle starts out flagged active, so this call is not skipped as a repeat.
  playerVehicle_->Despawn();
}

void VehicleManager::OnDestroy() {
  // The same handler pairs as in Initialize, removed so that no vehicle goes on calling a manager
  // that is gone.
  Subscribe(trafficPool_.get(), this, &VehicleManager::OnTrafficVehicleSpawn, &VehicleManager::OnTrafficVehicleDespawn,
            false);
  Subscribe(chasePool_.get(), this, &VehicleManager::OnChaseSpawn, &VehicleManager::OnChaseDespawn, false);
  Subscribe(trainPool_.get(), this, &VehicleManager::OnTrainSpawn, &VehicleManager::OnTrainDespawn, false);
}

// ---- lane choice ----

bool VehicleManager::GetSpawnableMainLane(const TrafficSpawnInfo& info, int& lane) {
  // A lane qualifies when the record allows its number and it has room for the minimum spacing at
  // its spawn end.
  Candidates().clear();
  for (Lane& l : MainLanes::Lanes())
    if (info.CanSpawnInLane(l.Number()) && l.ClearForSpawn(minTrafficSpawnSpacing)) Candidates().push_back(l.Number());
  return PickCandidate(lane);
}

bool VehicleManager::GetSpawnableJunctionLane(Junction& junction, const TrafficSpawnInfo& info, int& lane) {
  Candidates().clear();
  for (Lane& l : junction.Lanes())
    if (info.CanSpawnInLane(l.Number()) && l.ClearForSpawn(minTrafficSpawnSpacing)) Candidates().push_back(l.Number());
  return PickCandidate(lane);
}

bool VehicleManager::GetSpawnableChaseLane(Junction& junction, const ChaseSpawnInfo& info, int& lane) {
  // Stricter than for traffic: a lane with even one counted vehicle is refused, whatever the
  // distance.
  Candidates().clear();
  for (Lane& l : junction.Lanes())
    if (l.VehicleCount() < 1 && info.CanSpawnInLane(l.Number())) Candidates().push_back(l.Number());
  return PickCandidate(lane);
}

bool VehicleManager::GetSpawnableTrainLane(Railway& railway, const TrainSpawnInfo& info, int& lane) {
  // Only the record's permission counts here; neither spacing nor the lane's vehicle count is
  // looked at.
  Candidates().clear();
  for (Lane& l : railway.Lanes())
    if (info.CanSpawnInLane(l.Number())) Candidates().push_back(l.Number());
  return PickCandidate(lane);
}

// ---- spawning ----

void VehicleManager::SpawnTrafficMainsCheck(Level* level) {
  if (!level || !trafficPool_ || !level->TrafficSpawnCollection()) return;
  // One count covers main-road and junction traffic together. With a cap of 10, the check still
  // goes on at 9 active vehicles and stops at 10.
  if (activeTrafficCount_ >= maxActiveTrafficVehicleCount) return;
  if (!ChancePasses(level->TrafficMainSpawnChance())) return;
  TrafficSpawnInfo* info = nullptr;
  if (!level->TrafficSpawnCollection()->TryGetRandomItem(info) || !info) return;
  int number = -1;
  // Nothing on the road has changed up to this point, so each early return simply leaves the spawn
  // to a later call.
  if (!GetSpawnableMainLane(*info, number)) return;
  TrafficVehicle* vehicle = nullptr;
  if (!trafficPool_->TryGetInactiveFromPool(info->Template(), vehicle)) return;
  // The number came from these same lanes, so it is turned straight into an index: lane 3 is
  // element 2. This relies on the lanes being stored in the order of their numbers.
  Lane& lane = MainLanes::Lanes()[static_cast<size_t>(number - 1)];
  const float speed = lane.Flow() == Flow::Positive ? level->PositiveTrafficSpeed() : level->NegativeTrafficSpeed();
  // The lane must be set before Spawn, which adds the vehicle to that lane's count; the reverse
  // order would count it in the lane of its previous trip.
  vehicle->SetLane(&lane, speed, lane.Flow());
  // Done while the car is still inactive, so that it enters the road already in its colours.
  vehicle->UpdateVisualSkinColors(info);
  vehicle->Spawn(lane.spawnPosition, lane.GetRotationByFlow());
}

void VehicleManager::SpawnJunctionVehiclesCheck(Junction* junction, Level* level) {
  if (!junction || !level || !trafficPool_ || !level->TrafficSpawnCollection()) return;
  if (activeTrafficCount_ >= maxActiveTrafficVehicleCount) return;
  if (!ChancePasses(level->TrafficJunctionSpawnChance())) return;
  TrafficSpawnInfo* info = nullptr;
  if (!level->TrafficSpawnCollection()->TryGetRandomItem(info) || !info) return;
  int number = -1;
  if (!GetSpawnableJunctionLane(*junction, *info, number)) return;
  TrafficVehicle* vehicle = nullptr;
  if (!trafficPool_->TryGetInactiveFromPool(info->Template(), vehicle)) return;
  Lane* lane = LaneOf(junction->Lanes(), number);
  // The vehicle is still inactive here, so leaving now costs no pool member.
  if (!lane) return;
  vehicle->SetLane(lane, level->TrafficJunctionSpeed(), lane->Flow());
  vehicle->UpdateVisualSkinColors(info);
  vehicle->Spawn(lane->spawnPosition, lane->GetRotationByFlow());
  // Marked only after a vehicle has really spawned, not on a mere attempt.
  junction->IsTrafficJunction = true;
}

void VehicleManager::SpawnChaseVehiclesCheck(Junction* junction, Level* level) {
  if (!junction || !level || !chasePool_ || !level->ChaseSpawnCollection()) return;
  // Chase vehicles have a cap and a count of their own, so heavy traffic does not hold them back.
  if (activeChaseVehicleCount_ >= maxActiveChaseVehicleCount) return;
  if (!ChancePasses(level->ChaseSpawnChance())) return;
  ChaseSpawnInfo* info = nullptr;
  if (!level->ChaseSpawnCollection()->TryGetRandomItem(info) || !info) return;
  int number = -1;
  if (!GetSpawnableChaseLane(*junction, *info, number)) return;
  ChaseVehicle* vehicle = nullptr;
  if (!chasePool_->TryGetInactiveFromPool(info->Template(), vehicle)) return;
  Lane* lane = LaneOf(junction->Lanes(), number);
  if (!lane) return;
  vehicle->SetLane(lane, info->DriveSpeed(), lane->Flow());
  // Written on every spawn, because a pooled vehicle still carries the choice of its last trip.
  vehicle->stopAtJunctionCrossing = info->StopAtJunctionCrossing();
  if (vehicle->stopAtJunctionCrossing) {
    // It will halt across the main road at the x of a main lane drawn with equal chance.
    auto& mains = MainLanes::Lanes();
    vehicle->stopPosition = mains[static_cast<size_t>(Random::Range(0, static_cast<int>(mains.size())))].spawnPosition;
  }
  vehicle->Spawn(lane->spawnPosition, lane->GetRotationByFlow());
  junction->IsChaseJunction = true;
}

// The cap of the road's traffic also holds trains back.
void VehicleManager::SpawnRailwayVehiclesCheck(Railway* railway, Level* level) {
  if (!railway || !level || !trainPool_ || !level->TrainSpawnCollection()) return;
  if (activeTrafficCount_ >= maxActiveTrafficVehicleCount) return;
  if (!ChancePasses(level->TrainSpawnChance())) return;
  TrainSpawnInfo* info = nullptr;
  if (!level->TrainSpawnCollection()->TryGetRandomItem(info) || !info) return;
  int number = -1;
  if (!GetSpawnableTrainLane(*railway, *info, number)) return;
  Train* train = nullptr;
  // Trains have no cap of their own; the pool sets the limit, as this fails once no matching train
  // is idle.
  if (!trainPool_->TryGetInactiveFromPool(info->Template(), train)) return;
  Lane* lane = LaneOf(railway->Lanes(), number);
  if (!lane) return;
  train->SetLane(lane, level->GetRandomTrainSpeed(), lane->Flow());
  train->Spawn(lane->spawnPosition, lane->GetRotationByFlow());
  railway->SetTrainInAnyLane(true);
}

// ---- despawning ----

void VehicleManager::DespawnTrafficCheck(const Vector3& spawnPosition, const Vector3& despawnPosition) {
  if (!trafficPool_) return;
  for (TrafficVehicle* v : trafficPool_->Reversed()) {
    if (!v->IsActive()) continue;
    const Vector3 p = PositionOf(*v);
    const Lane* lane = v->Lane();
    const bool crossing = lane && lane->Crossing();
    // A car goes when it has fallen below the zone, dropped behind the despawn line, run ahead of
    // the spawn line by more than the margin, or passed its lane's end. Crossing cars travel along
    // x, so they are spared the spawn-line test and get the lane-end test instead. A car without a
    // lane is judged by height and the despawn line alone.
    if (p.y < DESPAWN_ZONE_Y || p.z < despawnPosition.z ||
        (lane && !crossing && p.z > spawnPosition.z + SPAWN_LINE_MARGIN) || (crossing && PastLaneEnd(*v, p)))
      v->Despawn();
  }
}

void VehicleManager::DespawnChaseCheck(const Vector3& despawnPosition) {
  if (!chasePool_) return;
  for (ChaseVehicle* v : chasePool_->Reversed()) {
    if (!v->IsActive()) continue;
    const Vector3 p = PositionOf(*v);
    // The lane-end test applies whether or not the lane is a crossing one, and there is no
    // spawn-line test.
    if (p.y < DESPAWN_ZONE_Y || p.z < despawnPosition.z || PastLaneEnd(*v, p)) v->Despawn();
  }
}

void VehicleManager::DespawnTrainsCheck(const Vector3& despawnPosition) {
  if (!trainPool_) return;
  for (Train* v : trainPool_->Reversed()) {
    if (!v->IsActive()) continue;
    const Vector3 p = PositionOf(*v);
    // No height test: trains are moved along their forward axis and are taken away by distance
    // alone.
    if (p.z < despawnPosition.z || PastLaneEnd(*v, p)) v->Despawn();
  }
}

template <class T>
void VehicleManager::DespawnVehicles(Pool<T>* pool) {
  if (!pool) return;
  for (T* v : pool->Reversed()) {
    // Vehicles whose Despawn leaves them in place are sent to the parking place here, even those
    // already inactive. The others are moved by their own Despawn.
    if (!v->ResetOnDespawn()) v->ForceReset();
    if (v->IsActive()) v->Despawn();
  }
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here; a pool of another vehicle type needs its own line.
template void VehicleManager::DespawnVehicles<TrafficVehicle>(Pool<TrafficVehicle>*);
template void VehicleManager::DespawnVehicles<ChaseVehicle>(Pool<ChaseVehicle>*);
template void VehicleManager::DespawnVehicles<Train>(Pool<Train>*);

void VehicleManager::DespawnAllVehicles() {
  // The pools themselves stay, so the same vehicles can be spawned again.
  DespawnVehicles(trainPool_.get());
  DespawnVehicles(trafficPool_.get());
  DespawnVehicles(chasePool_.get());
  if (playerVehicle_) playerVehicle_->Despawn();
}

}  // namespace Korvane::Management
