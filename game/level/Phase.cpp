/*
 * Supplies what a phase decides: what modules are drawn from, how the world bends, and which way a
 * lane flows. The collection getters return null until the collections are built from the authored
 * lists. Both bend getters share one cursor, which GetNextWorldTurn moves and GetCurrentWorldTurn
 * only reads.
 */
#include "game/level/Phase.h"

namespace Korvane {

void Phase::CreateWeightedCollections() {
  // Assigning a new collection destroys the old one, so a pointer taken earlier from the getter
  // must not be used after a rebuild.
  if (!mainModules.empty()) mainModuleSpawnCollection_ = std::make_unique<WeightedCollection<MainSpawnInfo>>(mainModules);
  if (!junctionModules.empty())
    junctionSpawnCollection_ = std::make_unique<WeightedCollection<JunctionSpawnInfo>>(junctionModules);
  if (!railwayModules.empty())
    railwaySpawnCollection_ = std::make_unique<WeightedCollection<RailwaySpawnInfo>>(railwayModules);
}

WorldBend Phase::GetCurrentWorldTurn() const {
  if (bendMode == Korvane::BendMode::Fixed) return worldBend;
  // Content guarantees a non-empty sequence; the guard keeps a bad record from reading out of range.
  if (worldBendSequence.empty()) return worldBend;
  const int n = static_cast<int>(worldBendSequence.size());
  // A cursor outside the list reads as entry 0, but the cursor itself is not corrected.
  const int i = currentSequenceTurnIndex >= 0 && currentSequenceTurnIndex < n ? currentSequenceTurnIndex : 0;
  return worldBendSequence[static_cast<size_t>(i)];
}

WorldBend Phase::GetNextWorldTurn() {
  if (bendMode == Korvane::BendMode::Fixed) return worldBend;
  if (worldBendSequence.empty()) return worldBend;
  // Moves before reading: with three entries, cursor 0 returns entry 1, while cursor 2 steps to 3
  // and wraps to 0.
  ++currentSequenceTurnIndex;
  if (currentSequenceTurnIndex > static_cast<int>(worldBendSequence.size()) - 1) currentSequenceTurnIndex = 0;
  return worldBendSequence[static_cast<size_t>(currentSequenceTurnIndex)];
}

namespace {
Flow Pick(int lane, Flow f1, Flow f2, Flow f3, Flow f4, Flow f5) {
  switch (lane) {
    case 1: return f1;
    case 2: return f2;
    case 3: return f3;
    case 4: return f4;
    case 5: return f5;
    default: return Flow::Random;
  }
}
}  // namespace

Flow Phase::GetMainFlow(int lane) const {
  return Pick(lane, flowMainLane1, flowMainLane2, flowMainLane3, flowMainLane4, flowMainLane5);
}
Flow Phase::GetJunctionFlow(int lane) const {
  return Pick(lane, flowJunctionLane1, flowJunctionLane2, flowJunctionLane3, flowJunctionLane4, flowJunctionLane5);
}
Flow Phase::GetRailwayFlow(int lane) const {
  return Pick(lane, flowRailwayLane1, flowRailwayLane2, flowRailwayLane3, flowRailwayLane4, flowRailwayLane5);
}

}  // namespace Korvane
