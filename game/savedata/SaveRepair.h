// The one pass over a save just read that mends the values the game cannot use as they are: a volume
// that is not a number, a negative task count, a damage amount beyond what an area can take. The
// reader keeps every value as stored; this pass runs right after it and reports each value it changed,
// one line per value, so that a repair is never silent.
//
// Each row names a kind of value, the range the game can use, what a NaN becomes, and how to reach
// every value of that kind in a save. A new kind of value is one more row in SaveRepair.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

// Hands one value and its name (as the repair line shows it, "taskData[1].time") to the pass.
template <class T>
using RepairVisit = std::function<void(const std::string& name, T& value)>;

// A float kept within [low, high]; a NaN becomes ifNaN, an infinity the nearer bound.
struct FloatRepairRow {
  float low;
  float high;
  float ifNaN;
  void (*each)(GameData& data, const RepairVisit<float>& visit);
};

// A whole number kept within [low, high].
struct IntRepairRow {
  int32_t low;
  int32_t high;
  void (*each)(GameData& data, const RepairVisit<int32_t>& visit);
};

std::span<const FloatRepairRow> FloatRepairRows();
std::span<const IntRepairRow> IntRepairRows();

// Mends every value the rows cover and appends one line per mended value to repairs, such as
// "soundSettings.masterVolume was NaN; it is 1 now".
void RepairGameData(GameData& data, std::vector<std::string>& repairs);

}  // namespace Korvane::Data
