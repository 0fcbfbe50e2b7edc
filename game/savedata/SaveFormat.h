// The saved game file: one GameData graph in the MS-NRBF binary object-graph format, laid out exactly as
// a standard writer lays it out, so that files pass between builds (and other tools) unchanged.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

// Appends the stream of the whole graph to out.
void WriteGameData(const GameData& data, std::vector<uint8_t>& out);

struct SaveReadResult {
  std::unique_ptr<GameData> data;    // null when the stream was refused
  std::string error;                 // why, when refused: one reason
  std::vector<std::string> repairs;  // shapes made safe for the game after reading (none for our own files)
};

// Trusts nothing in the stream: every length, count, id, name and type is checked before use, and a
// refusal is one reason, never a crash. Accepts only the classes and members of the saved game.
SaveReadResult ReadGameData(std::span<const uint8_t> bytes);

}  // namespace Korvane::Data
