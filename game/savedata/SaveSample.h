// Saved games of a chosen size with every kind of content, for the benchmark and the fuzzer's seeds.
// Built on the records alone: no authored content needed.
#pragma once
#include <memory>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

struct SampleShape {
  int vehicles = 3;
  int bodyAreas = 4;
  int partsPerKind = 2;  // owned paint jobs, decals and wheels of each vehicle
  int colorIds = 5;
  int levels = 3;
};

std::unique_ptr<GameData> MakeSampleGameData(const SampleShape& shape);

}  // namespace Korvane::Data
