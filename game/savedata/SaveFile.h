// The saved game on disk: a bounded read and decode of the file, and an atomic encode and write.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/savedata/GameData.h"

namespace Korvane::Data {

// A save of the whole catalogue is tens of kilobytes; a larger file is refused before it is read, which
// also bounds what reading a hostile file can allocate (a few times its size).
constexpr size_t kMaxSaveFileBytes = 4u << 20;

struct SaveFileLoad {
  enum class Status { Loaded, Missing, Unreadable };
  Status status = Status::Missing;
  std::unique_ptr<GameData> data;    // when Loaded
  std::string reason;                // when Unreadable
  std::vector<std::string> repairs;  // when Loaded: what was made safe for the game, one line each
};

// Repaired: the game's way, values it cannot use as stored are mended by the repair pass
// (SaveRepair.h). AsStored: every value as the file holds it, for tools that show or copy a save.
enum class SaveValues { Repaired, AsStored };

SaveFileLoad LoadGameDataFile(const std::string& path, SaveValues values = SaveValues::Repaired);

// Replaces the file atomically: after a crash at any moment it holds the old save or the new one.
bool SaveGameDataFile(const GameData& data, const std::string& path, std::string* error);

}  // namespace Korvane::Data
