// The repair pass after loading: each value the game cannot use as stored is mended and reported
// once; values it can use, money and gold above their caps included, are left as read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "game/savedata/SaveBuilder.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveRepair.h"
#include "game/savedata/SaveSample.h"

namespace Korvane::Data {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// An infinite task time is mended to this largest finite float, while 1e30, huge but finite, is
// kept as read.
constexpr float kMax = std::numeric_limits<float>::max();

TEST(SaveRepair, AGameOfOurOwnNeedsNoRepair) {
  // Both calls append to the same list, so a line from either the fresh or the sample data fails
  // the test. The message calls front() only on failure, when the list has an entry.
  std::vector<std::string> repairs;
  GameData fresh;
  RepairGameData(fresh, repairs);
  auto sample = MakeSampleGameData({});
  RepairGameData(*sample, repairs);
  EXPECT_TRUE(repairs.empty()) << repairs.front();
}

TEST(SaveRepair, MendsEachValueTheGameCannotUseAndSaysSo) {
  struct Case {
    const char* name;  // as the repair line shows it
    // Returns a reference, so one function both plants the stored value and reads back the mended
    // one.
    std::function<float&(GameData&)> value;
    float stored;
    float mended;  // the same as stored: no repair expected
  };
  auto master = [](GameData& d) -> float& { return d.SoundSettings().masterVolume; };
  auto music = [](GameData& d) -> float& { return d.SoundSettings().musicVolume; };
  auto sfx = [](GameData& d) -> float& { return d.SoundSettings().sfxVolume; };
  auto time = [](GameData& d) -> float& { return d.TaskData()[1].time; };
  // The argument 2 is not an array index: the repair line for this same car says
  // allPlayableVehicles[1].
  auto body = [](GameData& d) -> float& { return SaveBuilder::Body(d.GetVehicleStatus(2)->VisualDamage())[3]; };
  auto distance = [](GameData& d) -> float& { return SaveBuilder::FarthestDistance(*SaveBuilder::Levels(d)[0]); };
  const Case cases[] = {
      {"soundSettings.masterVolume", master, kNaN, 1},
      {"soundSettings.masterVolume", master, -0.25f, 0},
      {"soundSettings.musicVolume", music, 1.5f, 1},
      {"soundSettings.sfxVolume", sfx, -kInf, 0},
      {"soundSettings.sfxVolume", sfx, kInf, 1},
      {"soundSettings.musicVolume", music, 0, 0},
      {"soundSettings.musicVolume", music, -0.f, -0.f},
      {"soundSettings.musicVolume", music, 0.35f, 0.35f},
      {"taskData[1].time", time, kNaN, 0},
      {"taskData[1].time", time, -3, 0},
      {"taskData[1].time", time, kInf, kMax},
      {"taskData[1].time", time, 1e30f, 1e30f},
      {"allPlayableVehicles[1].visualDamage.body[3]", body, kNaN, 0},
      {"allPlayableVehicles[1].visualDamage.body[3]", body, 250, 100},
      {"allPlayableVehicles[1].visualDamage.body[3]", body, -1, 0},
      {"allPlayableVehicles[1].visualDamage.body[3]", body, 100, 100},
      {"levelData[0].farthestDistance", distance, kNaN, 0},
      {"levelData[0].farthestDistance", distance, -2, 0},
      {"levelData[0].farthestDistance", distance, 12.5f, 12.5f},
  };
  for (const Case& c : cases) {
    // Fresh data for each case keeps an earlier case's damage out of this one's repair list.
    auto data = MakeSampleGameData({});
    c.value(*data) = c.stored;
    std::vector<std::string> repairs;
    RepairGameData(*data, repairs);
    const float now = c.value(*data);
    // EXPECT_EQ takes -0 and 0 as equal, so the sign is compared apart. It shows that a stored -0
    // keeps its sign and that a time of -3 becomes plain 0.
    EXPECT_EQ(std::signbit(now), std::signbit(c.mended)) << c.name << " " << c.stored;
    EXPECT_EQ(now, c.mended) << c.name << " " << c.stored;
    // A stored 1.5 mended to 1 calls for one line; 0.35 kept as 0.35 calls for none.
    const bool changed = std::isnan(c.stored) || c.stored != c.mended;
    // An assert, not an expect: the next check reads repairs[0], which must exist.
    ASSERT_EQ(repairs.size(), changed ? 1u : 0u) << c.name << " " << c.stored;
    if (changed) {
      // rfind from position 0 can match only at the start, so this is a prefix test. The rest of
      // the line's wording is compared in full by the next test.
      EXPECT_EQ(repairs[0].rfind(std::string(c.name) + " was ", 0), 0u) << repairs[0];
    }
  }
}

TEST(SaveRepair, WholeNumbersOutOfRangeAndTheLineThatSaysSo) {
  auto data = MakeSampleGameData({});
  data->TaskData()[2].count = -7;
  SaveBuilder::HighestScore(*SaveBuilder::Levels(*data)[1]) = -1;
  SaveBuilder::Money(*data) = 12345678;  // above the cap but usable: clamped on its next write
  // Negative gold counts as usable too: it stays -4 and adds no line.
  SaveBuilder::Gold(*data) = -4;
  data->SoundSettings().masterVolume = kNaN;
  std::vector<std::string> repairs;
  RepairGameData(*data, repairs);
  EXPECT_EQ(data->TaskData()[2].count, 0);
  EXPECT_EQ(data->AllLevelData()[1]->HighestScore(), 0);
  EXPECT_EQ(data->Money(), 12345678);
  EXPECT_EQ(data->Gold(), -4);
  // The lines come in the order the pass visits the data, not the order of the damage:
  // masterVolume was spoilt last and is reported first.
  EXPECT_EQ(repairs, (std::vector<std::string>{"soundSettings.masterVolume was NaN; it is 1 now",
                                               "taskData[2].count was -7; it is 0 now",
                                               "levelData[1].highestScore was -1; it is 0 now"}));
}

TEST(SaveRepair, RunsWhenTheGameLoadsButNotForAToolThatShowsTheValuesAsStored) {
  // mkdtemp overwrites the X's in place, so this must be a writable array. Afterwards it holds the
  // real directory name, which the clean-up at the end uses.
  char pattern[] = "/tmp/korvane-repair-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "GameData.data";
  GameData stored;
  stored.SoundSettings().sfxVolume = kNaN;
  std::vector<uint8_t> bytes;
  WriteGameData(stored, bytes);
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the loads below read it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  SaveFileLoad game = LoadGameDataFile(file.string());
  ASSERT_EQ(game.status, SaveFileLoad::Status::Loaded);
  EXPECT_EQ(game.data->SoundSettings().sfxVolume, 1.f);
  EXPECT_EQ(game.repairs, (std::vector<std::string>{"soundSettings.sfxVolume was NaN; it is 1 now"}));

  // The same file again: AsStored hands over the NaN as it was written, with an empty repair list.
  SaveFileLoad tool = LoadGameDataFile(file.string(), SaveValues::AsStored);
  ASSERT_EQ(tool.status, SaveFileLoad::Status::Loaded);
  EXPECT_TRUE(std::isnan(tool.data->SoundSettings().sfxVolume));
  EXPECT_TRUE(tool.repairs.empty());
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace Korvane::Data
