// The saved game on disk: a bounded read and decode of the file, and an atomic encode and write.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// How many copies of replaced saves the save tool keeps beside the save, the newest ones.
constexpr int kKeptReplacedSaves = 5;

// The steps of replacing a save while keeping the old one, in order. A test stops after one of them
// as a kill would.
enum class ReplaceStep { WroteNew, KeptOld, Renamed };

struct SaveReplacement {
  std::string kept;                  // the copy of the old save, when there was one
  std::vector<std::string> removed;  // older copies removed so that at most kKeptReplacedSaves remain
};

// Replaces the save at path and keeps the old one, so that at every moment the path holds the old save
// or the new one: the new file is written beside it and flushed, older copies of that label are
// removed down to the newest kKeptReplacedSaves - 1, the old save is kept as
// "<path>.<label>-<YYYYMMDD>-<HHMMSS>" by a hard link (a copy where links cannot be made), and only
// then is the new file renamed over the path. goOn, when given, is asked after each step; false
// stops there as a kill would.
bool ReplaceGameDataFile(const GameData& data, const std::string& path, std::string_view label,
                         SaveReplacement* replacement, std::string* error,
                         const std::function<bool(ReplaceStep)>& goOn = {});

}  // namespace Korvane::Data
