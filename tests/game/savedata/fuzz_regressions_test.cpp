// The fuzzer's regression inputs (and hostile streams made by hand): each is refused with a reason,
// or, if accepted, writes out as a stream that reads back to the same bytes and prints as JSON that
// packs back to those bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveJson.h"

namespace Korvane::Data {
namespace {

TEST(SaveReaderRegressions, EveryInputGivesAGameOrAReason) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(KORVANE_TEST_DATA) / "fuzz" / "regressions";
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++inputs;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    SaveReadResult read = ReadGameData(bytes);
    if (!read.data) {
      EXPECT_FALSE(read.error.empty()) << entry.path();
      continue;
    }
    std::vector<uint8_t> once, twice;
    WriteGameData(*read.data, once);
    SaveReadResult again = ReadGameData(once);
    ASSERT_TRUE(again.data) << entry.path() << ": " << again.error;
    WriteGameData(*again.data, twice);
    EXPECT_EQ(once, twice) << entry.path();
    std::string error;
    auto packed = GameDataFromJson(GameDataToJson(*again.data), error);
    ASSERT_TRUE(packed) << entry.path() << ": " << error;
    std::vector<uint8_t> fromJson;
    WriteGameData(*packed, fromJson);
    EXPECT_EQ(fromJson, once) << entry.path();
  }
  EXPECT_GE(inputs, 4) << "regression inputs missing from " << folder;
}

}  // namespace
}  // namespace Korvane::Data
