/*
 * Lays a road slot by slot along z, choosing between main road and crossings and taking its
 * modules from pools built once in the constructor. Generate returns the road's own modules, takes
 * over the open stretch and pending crossing of the previous road, then fills the slots. The Spawn
 * methods fetch a pooled copy and hand it to Place, which moves the running position on.
 */
#include "game/road/Road.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/level/Level.h"
#include "game/level/Phase.h"

namespace Korvane {

Road::Road(Level& level) {
  // A kind that no phase can place keeps a null pool, which the Spawn methods and DespawnAll check
  // for. Three copies per template are enough even when one template fills all three slots.
  if (level.AnyPhaseCanSpawnMainModules()) {
    mainPool_ = std::make_unique<Pool<Main>>(nullptr, COPIES_PER_TEMPLATE, level.ExtractAllMainModuleTemplates());
    mainStartCapPool_ =
        std::make_unique<Pool<MainCap>>(nullptr, COPIES_PER_TEMPLATE, level.ExtractAllMainStartCapModuleTemplates());
    mainEndCapPool_ =
        std::make_unique<Pool<MainCap>>(nullptr, COPIES_PER_TEMPLATE, level.ExtractAllEndCapModuleTemplates());
  }
  if (level.AnyPhaseCanSpawnJunctionModules())
    junctionPool_ = std::make_unique<Pool<Junction>>(nullptr, COPIES_PER_TEMPLATE, level.ExtractAllJunctionTemplates());
  if (level.AnyPhaseCanSpawnRailwayModules())
    railwayPool_ = std::make_unique<Pool<Railway>>(nullptr, COPIES_PER_TEMPLATE, level.ExtractAllRailwayTemplates());
}

void Road::Generate(const Vector3& position, const Phase& phase, const Road* previousRoad) {
  // Must come before the first spawn, so that this road's copies are inactive and can be taken
  // again. previousRoad must be another road, because endModule_ is cleared below before
  // LastModuleCrossing is asked.
  DespawnAllModules();
  startPosition_ = lastModulePosition = position;
  lastModuleSize = 0;
  startModule_ = endModule_ = nullptr;

  // The spacing counter restarts at 1 after a road that ended on a main piece, so a stretch between
  // crossings may come out longer than the phase's spacing, never shorter.
  int spacing = 0;
  if (previousRoad) {
    currentMainInfo = previousRoad->currentMainInfo;
    beganMainSpawning = previousRoad->beganMainSpawning;
    forceRailway = previousRoad->forceRailway;
    forceJunction = previousRoad->forceJunction;
    spacing = previousRoad->LastModuleCrossing() ? 0 : 1;
  } else {
    currentMainInfo = nullptr;
    beganMainSpawning = false;
    forceRailway = nullptr;
    forceJunction = nullptr;
  }

  for (int slot = 0; slot < MODULES_PER_ROAD; ++slot) {
    // A crossing held over from the slot before or from the previous road goes first. Its stretch
    // is already closed, so the next main slot opens a new one.
    if (forceJunction) {
      SpawnJunction(forceJunction, phase);
      forceRailway = nullptr;
      currentMainInfo = nullptr;
      forceJunction = nullptr;
      spacing = 0;
    } else if (forceRailway) {
      SpawnRailway(forceRailway, phase);
      forceRailway = nullptr;
      currentMainInfo = nullptr;
      forceJunction = nullptr;
      spacing = 0;
    } else if (spacing < phase.MinCrossingSpacing()) {
      // With a minimum spacing of 2, the two slots after a crossing go to main road and the third
      // is the first that may draw another crossing.
      PlaceMainPiece(phase);
      ++spacing;
    } else if (!phase.JunctionModules().empty() && Random::Value() <= phase.JunctionSpawnChance()) {
      // An open stretch is closed first; the crossing then takes the next slot, which may be the
      // first slot of the next road.
      auto* collection = phase.JunctionSpawnCollection();
      Korvane::JunctionSpawnInfo* info = collection ? collection->GetRandomItem() : nullptr;
      if (beganMainSpawning) {
        SpawnEndCap(currentMainInfo);
        // When no record was drawn nothing is forced, and the next slot chooses afresh.
        forceJunction = info;
      } else {
        SpawnJunction(info, phase);
        currentMainInfo = nullptr;
      }
      spacing = 0;
    } else if (!phase.RailwayModules().empty() && Random::Value() <= phase.RailwaySpawnChance()) {
      // Reached only when no junction was chosen: with both kinds present and uniform rolls,
      // chances of 0.2 and 0.5 give a railway in 0.8 * 0.5 = 0.4 of these slots.
      auto* collection = phase.RailwaySpawnCollection();
      Korvane::RailwaySpawnInfo* info = collection ? collection->GetRandomItem() : nullptr;
      if (beganMainSpawning) {
        SpawnEndCap(currentMainInfo);
        forceRailway = info;
      } else {
        SpawnRailway(info, phase);
        currentMainInfo = nullptr;
      }
      spacing = 0;
    } else {
      PlaceMainPiece(phase);
      ++spacing;
    }
  }
  // Half a size past the last module's centre is its far edge. If nothing was placed, this is the
  // start position.
  endPosition_ = lastModulePosition + Vector3(0, 0, lastModuleSize * 0.5f);
}

// A stretch's kind is drawn once, when it begins, and holds until the next crossing.
void Road::PlaceMainPiece(const Phase& phase) {
  if (beganMainSpawning) {
    SpawnMain(currentMainInfo);
    return;
  }
  auto* collection = phase.MainModuleSpawnCollection();
  Korvane::MainSpawnInfo* info = collection ? collection->GetRandomItem() : nullptr;
  currentMainInfo = info;
  SpawnStartCap(info);
}

// A draw can find nothing (float rounding at the top of the range); a step given no record places
// nothing in its slot. A stretch without a kind is not opened, so the next slot draws again
// instead of leaving every later main slot empty.
void Road::SpawnMain(Korvane::MainSpawnInfo* info) {
  Main* copy = nullptr;
  if (!info || !mainPool_ || !mainPool_->TryGetInactiveFromPool(info->Template(), copy)) return;
  Place(*copy);
  copy->MainSpawnInfo = info;
}

void Road::SpawnStartCap(Korvane::MainSpawnInfo* info) {
  if (!info) return;
  // Set before a cap is looked for, so the stretch counts as open even when no cap can be had.
  beganMainSpawning = true;
  MainCap* copy = nullptr;
  if (!mainStartCapPool_ || !mainStartCapPool_->TryGetInactiveFromPool(info->StartModuleCap(), copy)) return;
  Place(*copy);
}

void Road::SpawnEndCap(Korvane::MainSpawnInfo* info) {
  // Cleared even when no cap is placed, so that main road after the crossing begins with a start
  // cap again.
  beganMainSpawning = false;
  MainCap* copy = nullptr;
  if (!info || !mainEndCapPool_ || !mainEndCapPool_->TryGetInactiveFromPool(info->EndModuleCap(), copy)) return;
  Place(*copy);
}

void Road::SpawnJunction(Korvane::JunctionSpawnInfo* info, const Phase& phase) {
  Junction* copy = nullptr;
  if (!info || !junctionPool_ || !junctionPool_->TryGetInactiveFromPool(info->Template(), copy)) return;
  Place(*copy);
  copy->JunctionSpawnInfo = info;
  copy->UpdateLanes(phase);
}

void Road::SpawnRailway(Korvane::RailwaySpawnInfo* info, const Phase& phase) {
  Railway* copy = nullptr;
  if (!info || !railwayPool_ || !railwayPool_->TryGetInactiveFromPool(info->Template(), copy)) return;
  Place(*copy);
  copy->RailwaySpawnInfo = info;
  // A reused copy may hold the lanes of an earlier phase, so they are set at each placing.
  copy->UpdateLanes(phase);
}

void Road::Place(Module& module) {
  // The position must be worked out before the two fields below change, as it depends on the
  // previous module's centre and size.
  module.Spawn(GetModulePosition(module), Math::Identity());
  lastModulePosition = module.Object().Position();
  lastModuleSize = module.bounds.Size().z;
  endModule_ = &module;
  if (!startModule_) startModule_ = &module;
}

Vector3 Road::GetModulePosition(const Module& module) const {
  // Half of each size separates the centres. From z = 0, modules 40, 20 and 40 long get centres
  // 20, 50 and 80, and the road ends at 100.
  return lastModulePosition + Vector3(0, 0, module.bounds.Size().z * 0.5f + lastModuleSize * 0.5f);
}

bool Road::LastModuleCrossing() const {
  return endModule_ && (dynamic_cast<const Junction*>(endModule_) || dynamic_cast<const Railway*>(endModule_));
}

Bounds Road::GetRoadBounds() const {
  if (!startModule_ || !endModule_) return Bounds(startPosition_, Vector3(0));
  Bounds b = startModule_->Bounds();
  b.Encapsulate(endModule_->Bounds());
  return b;
}

template <class T>
void Road::DespawnAll(Pool<T>* pool) {
  if (!pool) return;
  for (T* member : pool->Reversed())
    if (member->IsActive()) member->Despawn();
}

void Road::DespawnAllModules() {
  DespawnAll(mainPool_.get());
  DespawnAll(junctionPool_.get());
  DespawnAll(railwayPool_.get());
  DespawnAll(mainStartCapPool_.get());
  DespawnAll(mainEndCapPool_.get());
}

}  // namespace Korvane
