/*
 * Turns a level's authored lists into what a run needs. Initialize checks which kinds of object
 * may spawn and builds a weighted collection for each permitted kind, then lets the phases build
 * theirs. The extract methods walk the same lists and return each template or record once, using
 * two scratch sets held by the level, so they are not const and each call starts by clearing its
 * set.
 */
#include "game/level/Level.h"

#include "engine/core/Random.h"

namespace Korvane {

namespace {
// The old collection is destroyed on assignment, so a raw pointer taken earlier from one of the
// level's accessors must not be kept across a second Initialize.
template <class Info>
void Rebuild(std::unique_ptr<WeightedCollection<Info>>& collection, const std::vector<Info*>& list) {
  collection = std::make_unique<WeightedCollection<Info>>(list);
}
}  // namespace

// A kind is permitted only if its list has entries and its chance is above 0; vehicles also need a
// phase with the module kind they drive on. For example, a level with trains and a train chance of
// 0.5 but no railway modules in any phase gets no train collection, and the accessor stays null.
void Level::Initialize() {
  const bool m = AnyPhaseCanSpawnMainModules();
  const bool j = AnyPhaseCanSpawnJunctionModules();
  const bool r = AnyPhaseCanSpawnRailwayModules();
  if (m && !traffic.empty() && trafficMainSpawnChance > 0) {
    canSpawnMainVehicles = true;
    Rebuild(trafficSpawnCollection_, traffic);
  }
  if (j && !traffic.empty() && trafficJunctionSpawnChance > 0) {
    canSpawnJunctionVehicles = true;
    // Main and junction traffic share one collection, so it is built here only when the main
    // branch has not already made it.
    if (!trafficSpawnCollection_) Rebuild(trafficSpawnCollection_, traffic);
  }
  // Chase vehicles enter at junctions.
  if (j && !chaseInfo.empty() && chaseSpawnChance > 0) {
    canSpawnChaseVehicles = true;
    Rebuild(chaseSpawnCollection_, chaseInfo);
  }
  if (r && !trains.empty() && trainSpawnChance > 0) {
    canSpawnRailwayVehicles = true;
    Rebuild(trainSpawnCollection_, trains);
  }
  // From here on no module kind is asked for: the list and the chance alone decide.
  if (!laneDecals.empty() && decalSpawnChance > 0) {
    canSpawnLaneDecals = true;
    Rebuild(decalSpawnCollection_, laneDecals);
  }
  if (!laneBlocks.empty() && laneBlockSpawnChance > 0) {
    canSpawnLaneBlocks = true;
    Rebuild(laneBlockSpawnCollection_, laneBlocks);
  }
  if (!valuables.empty() && valuableSpawnChance > 0) {
    canSpawnValuables = true;
    Rebuild(valuablePickupSpawnCollection_, valuables);
  }
  if (!abilities.empty() && abilitySpawnChance > 0) {
    canSpawnAbilities = true;
    Rebuild(abilityPickupSpawnCollection_, abilities);
  }
  // Phases build their collections whatever the permissions above turned out to be.
  for (Phase* phase : phases)
    if (phase) phase->CreateWeightedCollections();
}

// Only the length of the phase's list counts here; the entries themselves are not looked at.
bool Level::AnyPhaseCanSpawnMainModules() const {
  for (const Phase* p : phases)
    if (p && !p->mainModules.empty()) return true;
  return false;
}
bool Level::AnyPhaseCanSpawnJunctionModules() const {
  for (const Phase* p : phases)
    if (p && !p->junctionModules.empty()) return true;
  return false;
}
bool Level::AnyPhaseCanSpawnRailwayModules() const {
  for (const Phase* p : phases)
    if (p && !p->railwayModules.empty()) return true;
  return false;
}

// The insert reports whether the template was new, so templates A, B, A come out as A, B. The
// caller must have cleared the set first.
void Level::AddTemplate(const Korvane::Template* tpl, std::vector<const Korvane::Template*>& out) {
  if (tpl && templateHashset.insert(tpl).second) out.push_back(tpl);
}

std::vector<const Template*> Level::ExtractAllMainModuleTemplates() {
  // Without this, a template returned by an earlier extract would be missing from this one.
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const Phase* p : phases)
    if (p)
      for (const MainSpawnInfo* info : p->mainModules)
        if (info) AddTemplate(info->Template(), out);
  return out;
}

// Duplicates are dropped within one call only, so a template used both as a module and as a cap
// appears in both results.
std::vector<const Template*> Level::ExtractAllMainStartCapModuleTemplates() {
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const Phase* p : phases)
    if (p)
      for (const MainSpawnInfo* info : p->mainModules)
        if (info) AddTemplate(info->StartModuleCap(), out);
  return out;
}

std::vector<const Template*> Level::ExtractAllEndCapModuleTemplates() {
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const Phase* p : phases)
    if (p)
      for (const MainSpawnInfo* info : p->mainModules)
        if (info) AddTemplate(info->EndModuleCap(), out);
  return out;
}

std::vector<const Template*> Level::ExtractAllJunctionTemplates() {
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const Phase* p : phases)
    if (p)
      for (const JunctionSpawnInfo* info : p->junctionModules)
        if (info) AddTemplate(info->Template(), out);
  return out;
}

std::vector<const Template*> Level::ExtractAllRailwayTemplates() {
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const Phase* p : phases)
    if (p)
      for (const RailwaySpawnInfo* info : p->railwayModules)
        if (info) AddTemplate(info->Template(), out);
  return out;
}

// Takes the template of the ability given to the player, not the record's own Template().
std::vector<const Template*> Level::ExtractAllPlayerAbilityTemplates() {
  templateHashset.clear();
  std::vector<const Korvane::Template*> out;
  for (const AbilityPickupSpawnInfo* info : abilities)
    if (info) AddTemplate(info->PlayerAbilityTemplate(), out);
  return out;
}

// Duplicates are judged by record, not by template: two records sharing one template are both
// kept, while one record listed twice is returned once. A record without a template is dropped
// before it reaches the set.
template <class Info>
std::vector<Info*> Level::ExtractInfo(const std::vector<Info*>& list) {
  spawninfoHashset.clear();
  std::vector<Info*> out;
  for (Info* info : list)
    if (info && info->Template() && spawninfoHashset.insert(info).second) out.push_back(info);
  return out;
}

std::vector<TrafficSpawnInfo*> Level::ExtractAllTrafficInfo() { return ExtractInfo(traffic); }
std::vector<TrainSpawnInfo*> Level::ExtractAllTrainInfo() { return ExtractInfo(trains); }
std::vector<ChaseSpawnInfo*> Level::ExtractAllChaseInfo() { return ExtractInfo(chaseInfo); }
std::vector<DecalSpawnInfo*> Level::ExtractAllDecalInfo() { return ExtractInfo(laneDecals); }
std::vector<LaneBlockSpawnInfo*> Level::ExtractAllLaneBlockInfo() { return ExtractInfo(laneBlocks); }
std::vector<ValuablePickupSpawnInfo*> Level::ExtractAllValuablePickupInfo() { return ExtractInfo(valuables); }
std::vector<AbilityPickupSpawnInfo*> Level::ExtractAllAbilityPickupInfo() { return ExtractInfo(abilities); }

// The upper bound of the range is exclusive: three speeds give an index from 0 to 2. A single
// speed is returned without drawing a random number.
float Level::GetRandomTrainSpeed() const {
  if (trainSpeeds.size() > 1)
    return trainSpeeds[static_cast<size_t>(Random::Range(0, static_cast<int>(trainSpeeds.size())))];
  return trainSpeeds.empty() ? 0.f : trainSpeeds.front();
}

}  // namespace Korvane
