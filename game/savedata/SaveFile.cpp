#include "game/savedata/SaveFile.h"

#include "engine/platform/Files.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveRepair.h"

namespace Korvane::Data {

SaveFileLoad LoadGameDataFile(const std::string& path, SaveValues values) {
  SaveFileLoad result;
  std::vector<uint8_t> bytes;
  std::string error;
  switch (Platform::ReadWholeFile(path, kMaxSaveFileBytes, bytes, &error)) {
    case Platform::ReadStatus::Missing:
      result.status = SaveFileLoad::Status::Missing;
      return result;
    case Platform::ReadStatus::Failed:
      result.status = SaveFileLoad::Status::Unreadable;
      result.reason = error;
      return result;
    case Platform::ReadStatus::Ok:
      break;
  }
  SaveReadResult read = ReadGameData(bytes);
  if (!read.data) {
    result.status = SaveFileLoad::Status::Unreadable;
    result.reason = path + ": " + read.error;
    return result;
  }
  result.status = SaveFileLoad::Status::Loaded;
  result.data = std::move(read.data);
  result.repairs = std::move(read.repairs);
  if (values == SaveValues::Repaired) RepairGameData(*result.data, result.repairs);
  return result;
}

bool SaveGameDataFile(const GameData& data, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  WriteGameData(data, bytes);
  return Platform::WriteFileAtomic(path, bytes, error);
}

}  // namespace Korvane::Data
