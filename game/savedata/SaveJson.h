// The saved game as JSON, for players and support: classes and members by name, lists as their
// elements. Floats that are not numbers show as "NaN", "Infinity" and "-Infinity". Packing accepts
// what dumping gives; members left out take a fresh game's values.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

std::string GameDataToJson(const GameData& data);

// Null with the reason (and where in the text it lies) when the text is not a saved game.
std::unique_ptr<GameData> GameDataFromJson(std::string_view text, std::string& error);

}  // namespace Korvane::Data
