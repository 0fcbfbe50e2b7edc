/*
 * Walks the save through two tables of rows, each pairing a usable range with a function that
 * visits the values of one kind. Those functions only find values and build their names; deciding,
 * reporting and storing happen in the two loops of RepairGameData. The visitor gets a reference
 * into the save, so a mended value is stored in place. Float rows run before integer rows, and the
 * repair lines come out in that order.
 */
#include "game/savedata/SaveRepair.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/FloatChars.h"
#include "game/savedata/SaveBuilder.h"

namespace Korvane::Data {
namespace {

// The largest finite float, so a row with this upper bound changes nothing finite at the top and
// pulls in only infinity.
constexpr float kMaxFloat = std::numeric_limits<float>::max();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

std::string Indexed(const char* list, size_t index, const char* member) {
  return std::string(list) + "[" + std::to_string(index) + "]" + member;
}

std::string Shown(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  return std::string(buffer, ShortestFloatChars(buffer, buffer + sizeof buffer, f));
}

void Volumes(GameData& d, const RepairVisit<float>& visit) {
  SoundSettings& s = d.SoundSettings();
  visit("soundSettings.masterVolume", s.masterVolume);
  visit("soundSettings.musicVolume", s.musicVolume);
  visit("soundSettings.sfxVolume", s.sfxVolume);
}

void TaskTimes(GameData& d, const RepairVisit<float>& visit) {
  for (size_t i = 0; i < d.TaskData().size(); ++i) visit(Indexed("taskData", i, ".time"), d.TaskData()[i].time);
}

void TaskCounts(GameData& d, const RepairVisit<int32_t>& visit) {
  for (size_t i = 0; i < d.TaskData().size(); ++i) visit(Indexed("taskData", i, ".count"), d.TaskData()[i].count);
}

// A NaN area would never heal nor count in the repair price, and would reach the body's shaders.
void BodyDamage(GameData& d, const RepairVisit<float>& visit) {
  auto& vehicles = SaveBuilder::Vehicles(d);
  for (int v = 0; v < vehicles.Count(); ++v) {
    // An empty entry is skipped but still counted, so the index in a repair line is the position
    // in the list.
    if (!vehicles[v]) continue;
    auto& body = SaveBuilder::Body(vehicles[v]->VisualDamage());
    for (size_t a = 0; a < body.size(); ++a)
      visit(
          Indexed("allPlayableVehicles", static_cast<size_t>(v), ".visualDamage.body") + "[" + std::to_string(a) + "]",
          body[a]);
  }
}

// A NaN record can never be beaten.
void RecordDistances(GameData& d, const RepairVisit<float>& visit) {
  auto& levels = SaveBuilder::Levels(d);
  for (int i = 0; i < levels.Count(); ++i)
    if (levels[i])
      visit(Indexed("levelData", static_cast<size_t>(i), ".farthestDistance"),
            SaveBuilder::FarthestDistance(*levels[i]));
}

void RecordScores(GameData& d, const RepairVisit<int32_t>& visit) {
  auto& levels = SaveBuilder::Levels(d);
  for (int i = 0; i < levels.Count(); ++i)
    if (levels[i])
      visit(Indexed("levelData", static_cast<size_t>(i), ".highestScore"), SaveBuilder::HighestScore(*levels[i]));
}

// Money and gold are not here on purpose: they are read as stored and clamped on their next write.
const FloatRepairRow kFloatRows[] = {
    {0, 1, 1, Volumes},
    {0, kMaxFloat, 0, TaskTimes},
    {0, 100, 0, BodyDamage},
    {0, kMaxFloat, 0, RecordDistances},
};

// With the type's maximum as upper bound only negative values are mended here: -5 becomes 0, 7
// stays.
const IntRepairRow kIntRows[] = {
    {0, kMaxInt, TaskCounts},
    {0, kMaxInt, RecordScores},
};

}  // namespace

std::span<const FloatRepairRow> FloatRepairRows() { return kFloatRows; }
std::span<const IntRepairRow> IntRepairRows() { return kIntRows; }

void RepairGameData(GameData& data, std::vector<std::string>& repairs) {
  for (const FloatRepairRow& row : kFloatRows) {
    row.each(data, [&](const std::string& name, float& value) {
      // NaN has to be tested first: it compares false with both bounds and would pass as in range.
      // A body damage of 130 becomes 100, and one of -2 becomes 0.
      float mended = value;
      if (std::isnan(value))
        mended = row.ifNaN;
      else if (value < row.low)
        mended = row.low;
      else if (value > row.high)
        mended = row.high;
      if (std::isnan(value) || mended != value) {
        // The line is built before the assignment below, because it shows the old value as well as
        // the new one.
        repairs.push_back(name + " was " + Shown(value) + "; it is " + Shown(mended) + " now");
        value = mended;
      }
    });
  }
  for (const IntRepairRow& row : kIntRows) {
    row.each(data, [&](const std::string& name, int32_t& value) {
      const int32_t mended = value < row.low ? row.low : value > row.high ? row.high : value;
      if (mended != value) {
        repairs.push_back(name + " was " + std::to_string(value) + "; it is " + std::to_string(mended) + " now");
        value = mended;
      }
    });
  }
}

}  // namespace Korvane::Data
