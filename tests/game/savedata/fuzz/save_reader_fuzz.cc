// libFuzzer target over the saved-game reader. Whatever the reader accepts must write out as a stream
// that reads back to the same bytes, print as JSON that packs back to those bytes, and need no second
// repair once repaired; anything else must be refused with a reason. With
// KORVANE_FUZZ_SEED_DIR set, the writer's output for a few saved games is put there first as seeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveJson.h"
#include "game/savedata/SaveRepair.h"
#include "game/savedata/SaveSample.h"

namespace {

void WriteSeed(const std::string& folder, const char* name, const Korvane::Data::GameData& data) {
  std::vector<uint8_t> bytes;
  Korvane::Data::WriteGameData(data, bytes);
  std::string path = folder + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KORVANE_FUZZ_SEED_DIR")) {
    WriteSeed(folder, "seed-fresh", Korvane::Data::GameData());
    WriteSeed(folder, "seed-small", *Korvane::Data::MakeSampleGameData({}));
    WriteSeed(folder, "seed-shrunk-lists", *Korvane::Data::MakeSampleGameData({2, 0, 5, 0, 1}));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = Korvane::Data::ReadGameData(std::span(data, size));
  if (!read.data) {
    if (read.error.empty()) __builtin_trap();
    return 0;
  }
  std::vector<uint8_t> once;
  Korvane::Data::WriteGameData(*read.data, once);
  auto again = Korvane::Data::ReadGameData(once);
  if (!again.data) __builtin_trap();
  std::vector<uint8_t> twice;
  Korvane::Data::WriteGameData(*again.data, twice);
  if (once != twice) __builtin_trap();
  std::string error;
  auto packed = Korvane::Data::GameDataFromJson(Korvane::Data::GameDataToJson(*again.data), error);
  if (!packed) __builtin_trap();
  std::vector<uint8_t> fromJson;
  Korvane::Data::WriteGameData(*packed, fromJson);
  if (fromJson != once) __builtin_trap();
  std::vector<std::string> repairs;
  Korvane::Data::RepairGameData(*again.data, repairs);
  repairs.clear();
  Korvane::Data::RepairGameData(*again.data, repairs);
  if (!repairs.empty()) __builtin_trap();
  return 0;
}
