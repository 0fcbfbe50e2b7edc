// The saved game as JSON: what dump prints packs back to the same game, and packing refuses text
// that is not a saved game, saying where.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/savedata/SaveBuilder.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveJson.h"
#include "game/savedata/SaveSample.h"

namespace Korvane::Data {
namespace {

TEST(SaveJson, PackingWhatDumpPrintsGivesTheSameGame) {
  auto sample = MakeSampleGameData({4, 5, 3, 6, 4});
  // 0.1 has no exact binary form. The text must show the short "0.1" and not the float's longer
  // expansion, and the comma in the check below pins down where the number ends.
  sample->SoundSettings().musicVolume = 0.1f;
  // JSON has no number for NaN or for the infinity on the next line, so both have to survive in
  // some other notation.
  sample->TaskData()[2].time = std::numeric_limits<float>::quiet_NaN();
  sample->GetVehicleStatus(2)->VisualDamage().SetDamage(1, -std::numeric_limits<float>::infinity());
  const std::string text = GameDataToJson(*sample);
  EXPECT_NE(text.find("\"musicVolume\": 0.1,"), std::string::npos);
  EXPECT_NE(text.find("\"$class\": \"VehicleStatus\""), std::string::npos);
  std::string error;
  auto packed = GameDataFromJson(text, error);
  ASSERT_TRUE(packed) << error;
  // The texts are compared rather than the games, because a NaN does not equal itself.
  EXPECT_EQ(GameDataToJson(*packed), text);
  EXPECT_TRUE(std::isnan(packed->TaskData()[2].time));
  EXPECT_EQ(packed->GetVehicleStatus(2)->VisualDamage().GetBodyDamage(1), -std::numeric_limits<float>::infinity());
  // A packed game is an ordinary save: it writes and reads back.
  std::vector<uint8_t> bytes;
  // Sends the packed game through the binary format as well, so the test covers both ways of
  // storing it.
  WriteGameData(*packed, bytes);
  SaveReadResult read = ReadGameData(bytes);
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(GameDataToJson(*read.data), text);
}

TEST(SaveJson, MembersLeftOutTakeAFreshGamesValues) {
  std::string error;
  // Leaves members out at three depths: of the game, of a vehicle that has only an id, and of the
  // task list, which gives one of its three slots.
  auto packed = GameDataFromJson(R"({"gold": 5, "allPlayableVehicles": [{"id": 9}], "taskData": [{"id": 3}]})", error);
  ASSERT_TRUE(packed) << error;
  EXPECT_EQ(packed->Money(), 10000);
  EXPECT_EQ(packed->Gold(), 5);
  EXPECT_EQ(packed->SoundSettings().sfxVolume, 1.f);
  ASSERT_EQ(packed->AllPlayableVehicles().Count(), 1);
  EXPECT_EQ(packed->AllPlayableVehicles()[0]->Id(), 9);
  // A vehicle without visualDamage still gets a damage object, with no body areas.
  EXPECT_EQ(packed->AllPlayableVehicles()[0]->VisualDamage().BodyCount(), 0);
  EXPECT_EQ(packed->TaskData()[0].id, 3);
  EXPECT_EQ(packed->TaskData()[1].id, 0);
}

TEST(SaveJson, FloatsAtTheirLimitsPackBackToTheSameBits) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // The edges of the float range, both zeros, numbers too small for full precision, and NaNs with
  // different sign and payload bits, all of which must come back bit for bit.
  const float values[] = {kMax,
                          -kMax,
                          std::nextafter(kMax, 0.f),
                          std::numeric_limits<float>::min(),
                          -std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          std::nextafter(std::numeric_limits<float>::min(), 0.f),
                          -0.f,
                          0.f,
                          0.1f,
                          std::bit_cast<float>(0x15ae43fdu),  // 7.038531e-26: halfway-close, misread through a double
                          std::numeric_limits<float>::quiet_NaN(),
                          std::bit_cast<float>(0xffc00000u),  // the NaN of 0 * infinity on most machines
                          std::bit_cast<float>(0x7f800001u),
                          std::numeric_limits<float>::infinity()};
  auto sample = MakeSampleGameData({1, 0, 0, 0, 0});
  // Writes into the vector itself, so the values are stored exactly as given, and the assignment
  // also sets the number of body areas to the number of values.
  std::vector<float>& body = SaveBuilder::Body(sample->GetVehicleStatus(1)->VisualDamage());
  body.assign(std::begin(values), std::end(values));
  std::string error;
  auto packed = GameDataFromJson(GameDataToJson(*sample), error);
  ASSERT_TRUE(packed) << error;
  const std::vector<float>& back = packed->GetVehicleStatus(1)->VisualDamage().Body();
  ASSERT_EQ(back.size(), body.size());
  // Compares bit patterns, since == would call -0 and 0 equal and a NaN different from itself.
  for (size_t i = 0; i < body.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(back[i]), std::bit_cast<uint32_t>(body[i])) << body[i];
  std::vector<uint8_t> original, again;
  WriteGameData(*sample, original);
  WriteGameData(*packed, again);
  EXPECT_EQ(again, original);

  // Decimals that round to the largest float are that float, however they are written.
  for (const char* text : {"3.4028235e+38", "3.402823567e38", "-340282350000000000000000000000000000000"}) {
    auto game = GameDataFromJson(std::string(R"({"taskData": [{"time": )") + text + "}]}", error);
    ASSERT_TRUE(game) << text << ": " << error;
    // The sign is dropped because the last text is negative.
    EXPECT_EQ(std::fabs(game->TaskData()[0].time), kMax) << text;
  }
}

TEST(SaveJson, RefusesTextThatIsNotASavedGame) {
  struct Case {
    const char* text;
    // Part of the expected message. Where a member is at fault it usually includes the path, such
    // as allPlayableVehicles[1].unlocked, which tells the user what to correct.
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
      // Halfway between the largest float and the next power of two, and just past it, round to infinity.
      {R"({"taskData": [{"time": 340282356779733661637539395458142568448}]})", "out of a float's range"},
      {R"({"taskData": [{"time": 3.40282357e38}]})", "out of a float's range"},
      {R"({"taskData": [{"time": -3.4028236e38}]})", "out of a float's range"},
  };
  // A failed pack has to return nothing and also fill in error, so both are checked.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(GameDataFromJson(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
  // Control characters of the text are shown escaped, never passed on.
  struct Quoting {
    const char* text;
    const char* shown;
  };
  for (const Quoting& q : {Quoting{R"({"cash\u001b[31m\u0000": 1})", R"(no member "cash\x1b[31m\x00")"},
                           Quoting{R"({"money": "\u001b[31m\u009b"})", R"(found "\u001b[31m\u009b")"},
                           Quoting{"{\"money\": 1\x1b}", "not JSON"}}) {
    std::string error;
    EXPECT_FALSE(GameDataFromJson(q.text, error));
    EXPECT_NE(error.find(q.shown), std::string::npos) << error;
    // Unsigned, so that bytes of 0x80 and above are not taken for negative control characters.
    for (unsigned char c : error) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << error;
  }
}

}  // namespace
}  // namespace Korvane::Data
