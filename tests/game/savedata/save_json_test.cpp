// The saved game as JSON: what dump prints packs back to the same game, and packing refuses text
// that is not a saved game, saying where.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveJson.h"
#include "game/savedata/SaveSample.h"

namespace Korvane::Data {
namespace {

TEST(SaveJson, PackingWhatDumpPrintsGivesTheSameGame) {
  auto sample = MakeSampleGameData({4, 5, 3, 6, 4});
  sample->SoundSettings().musicVolume = 0.1f;
  sample->TaskData()[2].time = std::numeric_limits<float>::quiet_NaN();
  sample->GetVehicleStatus(2)->VisualDamage().SetDamage(1, -std::numeric_limits<float>::infinity());
  const std::string text = GameDataToJson(*sample);
  EXPECT_NE(text.find("\"musicVolume\": 0.1,"), std::string::npos);
  EXPECT_NE(text.find("\"$class\": \"VehicleStatus\""), std::string::npos);
  std::string error;
  auto packed = GameDataFromJson(text, error);
  ASSERT_TRUE(packed) << error;
  EXPECT_EQ(GameDataToJson(*packed), text);
  EXPECT_TRUE(std::isnan(packed->TaskData()[2].time));
  EXPECT_EQ(packed->GetVehicleStatus(2)->VisualDamage().GetBodyDamage(1), -std::numeric_limits<float>::infinity());
  // A packed game is an ordinary save: it writes and reads back.
  std::vector<uint8_t> bytes;
  WriteGameData(*packed, bytes);
  SaveReadResult read = ReadGameData(bytes);
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(GameDataToJson(*read.data), text);
}

TEST(SaveJson, MembersLeftOutTakeAFreshGamesValues) {
  std::string error;
  auto packed = GameDataFromJson(R"({"gold": 5, "allPlayableVehicles": [{"id": 9}], "taskData": [{"id": 3}]})", error);
  ASSERT_TRUE(packed) << error;
  EXPECT_EQ(packed->Money(), 10000);
  EXPECT_EQ(packed->Gold(), 5);
  EXPECT_EQ(packed->SoundSettings().sfxVolume, 1.f);
  ASSERT_EQ(packed->AllPlayableVehicles().Count(), 1);
  EXPECT_EQ(packed->AllPlayableVehicles()[0]->Id(), 9);
  EXPECT_EQ(packed->AllPlayableVehicles()[0]->VisualDamage().BodyCount(), 0);
  EXPECT_EQ(packed->TaskData()[0].id, 3);
  EXPECT_EQ(packed->TaskData()[1].id, 0);
}

TEST(SaveJson, RefusesTextThatIsNotASavedGame) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"{", "not JSON"},
      {"[]", "expected a Korvane.Data.GameData object"},
      {R"({"$class": "Other"})", "expected class Korvane.Data.GameData"},
      {R"({"cash": 1})", "has no member \"cash\""},
      {R"({"money": 1.5})", "money: expected a whole number"},
      {R"({"money": 3000000000})", "money: expected a whole number"},
      {R"({"soundSettings": {"masterVolume": "loud"}})", "soundSettings.masterVolume: expected a number"},
      {R"({"allPlayableVehicles": [{"id": 1}, {"unlocked": 1}]})",
       "allPlayableVehicles[1].unlocked: expected true or false"},
      {R"({"allPlayableVehicles": [{"visualSkin": {"glassColour": 1}}]})", "VisualSkin has no member \"glassColour\""},
      {R"({"allPlayableVehicles": [{"visualDamage": {"body": [1, null]}}]})",
       "allPlayableVehicles[0].visualDamage.body[1]"},
      {R"({"unlockedColorIds": {"a": 1}})", "unlockedColorIds: expected a list"},
      {R"({"levelData": [{"id": 1, "farthestDistance": true}]})", "levelData[0].farthestDistance"},
      {R"({"taskData": [{}, {}, {}, {}]})", "at most 3 task slots"},
      {R"({"taskData": [{"time": 1e40}]})", "taskData[0].time: the number 1e+40 is out of a float's range"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(GameDataFromJson(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
}  // namespace Korvane::Data
