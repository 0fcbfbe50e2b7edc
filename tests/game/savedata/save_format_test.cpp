// The saved game stream: byte-exact layout of a fresh game, round trips of a rich one, and the
// reader's refusal of damaged and foreign streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "Catalogue.h"
#include "FreshStream.h"
#include "game/savedata/SaveFormat.h"

namespace Korvane::Data {
namespace {

using SaveTest::Bytes;
using SaveTest::Row;

// The vector starts empty, so the result is exactly what WriteGameData emits, and two games can be
// compared by comparing their bytes.
std::vector<uint8_t> Encode(const GameData& data) {
  std::vector<uint8_t> out;
  WriteGameData(data, out);
  return out;
}

// Shows at most count bytes from offset from. The end is clamped to the stream, so an offset at or
// past the end gives an empty string. FirstDifference relies on this when the actual stream is too
// short.
std::string Hex(const std::vector<uint8_t>& b, size_t from, size_t count) {
  std::string s;
  // "%02X " prints two digits and a space, which with the terminating NUL fills all four
  // characters: 0x0A becomes "0A ".
  char buf[4];
  for (size_t i = from; i < std::min(b.size(), from + count); ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", b[i]);
    s += buf;
  }
  return s;
}

// Names the first row where two streams part, for a readable failure.
std::string FirstDifference(const std::vector<Row>& rows, const std::vector<uint8_t>& actual) {
  // Position in the actual stream where the current row should start, which is the sum of the
  // lengths of the rows before it.
  size_t offset = 0;
  for (const Row& row : rows) {
    const auto& want = row.bytes.data();
    // The size test comes before the byte comparison, so a stream that ends early is reported as a
    // difference at its first absent byte and is not read past its end.
    for (size_t i = 0; i < want.size(); ++i)
      if (offset + i >= actual.size() || actual[offset + i] != want[i])
        return row.what + " at byte " + std::to_string(offset + i) + ": expected " + Hex(want, i, 8) + "got " +
               Hex(actual, offset + i, 8);
    offset += want.size();
  }
  // Reached once all expected bytes have matched, so the one difference still possible is a longer
  // stream. An empty string means the two are equal.
  return actual.size() > offset ? "extra bytes after the message end" : "";
}

// How many times a byte pattern occurs in a stream.
size_t Count(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& pattern) {
  size_t n = 0;
  // The search resumes one byte after the start of a match, not after its end, so overlapping
  // matches count too: the pattern 00 00 occurs twice in 00 00 00.
  for (auto it = stream.begin(); (it = std::search(it, stream.end(), pattern.begin(), pattern.end())) != stream.end();
       ++it)
    ++n;
  return n;
}

// A saved game with several vehicles (damage, parts, skins), colours, levels and tasks, made through
// the game's own operations; its colour and level lists grew to five and shrank to three.
struct RichGame {
  // Declared before data, so it is built first and destroyed last, and its parts and levels
  // outlive the game made from them.
  SaveTest::Catalogue catalogue;
  GameData data;

  RichGame() {
    auto& c = catalogue;
    const ReferenceColorGroup* first[] = {&c.body, &c.emission, &c.glass};
    data.AddNewReferenceColors(first);  // 1, 4, 7, 6
    // The first four colours fit an array of four slots; this fifth one makes it grow to eight,
    // the length that the test of shrunk lists looks for.
    data.AddColor(c.Color(2));          // five
    ReferenceColorGroup narrower;
    // The list is 1, 4, 7, 6, 2 by now. The second call takes out 4 and 6 and leaves the others in
    // order, giving 1, 7, 2 in an array that stays eight long.
    narrower.referenceColors = {&c.Color(1), &c.Color(2), &c.Color(5)};
    const ReferenceColorGroup* second[] = {&narrower, &c.emission};
    data.AddNewReferenceColors(second);  // 4 and 6 go: 1, 7, 2

    // The second argument ends up as the number of body areas: three for vehicle 100 and none for
    // vehicle 300, so the stream also has to carry an empty body.
    GarageVehicle* vehicles[] = {c.Vehicle(100, 3), c.Vehicle(200, 5), c.Vehicle(300, 0)};
    data.AddNewPlayableVehicles(vehicles);
    // The lookup is dereferenced unchecked, so the vehicles must have been added before this
    // point.
    VehicleStatus& a = *data.GetVehicleStatus(100);
    a.VisualDamage().TryDamageBody(0, 25);
    // 62.5, like the other fractions in this game, has an exact binary form, so the round trip
    // test can compare floats with plain equality.
    a.VisualDamage().SetDamage(2, 62.5f);
    a.VisualDamage().SetWheelDamaged(WheelIndex::FrontLeft, true);
    // The flag decides whether the unlocked part is also put on. Paint job 11 becomes the saved
    // one, while decal 21 below joins the unlocked list and the saved decal stays 20.
    a.UnlockCustomPart(&c.Part<CustomPaintJob>(11), true);
    a.UnlockCustomPart(&c.Part<CustomDecal>(21), false);
    VehicleStatus& b = *data.GetVehicleStatus(200);
    // All four wheels, so that AllWheelsDamaged holds for this vehicle, against the single damaged
    // wheel of vehicle 100.
    for (auto w : {WheelIndex::FrontLeft, WheelIndex::FrontRight, WheelIndex::BackLeft, WheelIndex::BackRight})
      b.VisualDamage().SetWheelDamaged(w, true);
    data.GetVehicleStatus(300)->unlocked = true;

    std::vector<const Level*> five, three;
    for (int id = 1; id <= 5; ++id) five.push_back(c.NewLevel(id));
    // Levels 1, 3 and 5. Adding all five first makes the array grow to eight slots, and adding
    // these three afterwards shortens the list without shrinking the array.
    three = {five[0], five[2], five[4]};
    data.AddNewLevelData(five);
    data.AddNewLevelData(three);  // 1, 3, 5
    // Level 3 is among the three kept and now sits at index 1. It has to be made current before
    // the next two lines, which dereference the current level's data to set its records.
    data.SetCurrentLevelId(*five[2]);
    data.GetCurrentLevelData()->TrySetRecordDistance(3.25f);
    data.GetCurrentLevelData()->TrySetRecordScore(4200);

    // The values stand in the order id, variantId, count, time. The three slots differ from one
    // another, so slots or members that change places show up in the round trip.
    data.TaskData()[0] = {5, 2, 3, 0};
    data.TaskData()[1] = {6, 1, 0, 12.5f};
    data.TaskData()[2] = {7, 0, 1, 0};
    data.SetMoney(12345);
    data.SetGold(17);
    // Three different values, so a volume stored under another volume's name would not go
    // unnoticed.
    data.SoundSettings() = {0.5f, 0.25f, 0.75f};
  }
};

TEST(SaveStream, FreshGameIsLaidOutRecordByRecord) {
  GameData fresh;
  const auto rows = SaveTest::FreshRows();
  const auto actual = Encode(fresh);
  // Same comparison as the next line, but a failure here names the record and byte, where the next
  // one can only print two long vectors.
  EXPECT_EQ(FirstDifference(rows, actual), "");
  EXPECT_EQ(actual, SaveTest::Concat(rows).data());
}

TEST(SaveStream, FreshGameReadsBackAsFresh) {
  GameData fresh;
  SaveReadResult read = ReadGameData(Encode(fresh));
  // Ends the test with the reader's reason, since the lines below dereference data.
  ASSERT_TRUE(read.data) << read.error;
  const GameData& d = *read.data;
  // A fresh game starts with money and full volumes, not with zeros, so these checks also catch a
  // reader that leaves members at zero.
  EXPECT_EQ(d.Money(), 10000);
  EXPECT_EQ(d.Gold(), 0);
  EXPECT_EQ(d.SoundSettings().masterVolume, 1.f);
  EXPECT_EQ(d.SoundSettings().musicVolume, 1.f);
  EXPECT_EQ(d.SoundSettings().sfxVolume, 1.f);
  for (const TaskData& t : d.TaskData()) {
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.variantId, 0);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.time, 0.f);
  }
  EXPECT_EQ(d.AllPlayableVehicles().Count(), 0);
  EXPECT_EQ(d.UnlockedColorIds().Count(), 0);
  EXPECT_EQ(d.AllLevelData().Count(), 0);
  // Repairs are notes on things the reader had to mend; a stream from our own writer must need
  // none.
  EXPECT_TRUE(read.repairs.empty());
}

TEST(SaveStream, RichGameRoundTripsToTheSameBytes) {
  RichGame game;
  const auto first = Encode(game.data);
  SaveReadResult read = ReadGameData(first);
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_TRUE(read.repairs.empty());
  // Equal bytes alone would not reveal a reader and writer that swap the same two members both
  // ways, hence the value checks that follow.
  EXPECT_EQ(Encode(*read.data), first);

  const GameData& d = *read.data;
  EXPECT_EQ(d.Money(), 12345);
  EXPECT_EQ(d.Gold(), 17);
  EXPECT_EQ(d.CurrentLevelId(), 3);
  EXPECT_EQ(d.SoundSettings().musicVolume, 0.25f);
  ASSERT_EQ(d.AllPlayableVehicles().Count(), 3);
  const VehicleStatus& a = *d.GetVehicleStatus(100);
  // RichGame does not set this flag for vehicle 100 itself; it comes from the game operations that
  // built the vehicle. Vehicle 200 below stays locked.
  EXPECT_TRUE(a.unlocked);
  EXPECT_EQ(a.VisualDamage().BodyCount(), 3);
  EXPECT_EQ(a.VisualDamage().GetBodyDamage(0), 25.f);
  EXPECT_EQ(a.VisualDamage().GetBodyDamage(2), 62.5f);
  EXPECT_TRUE(a.VisualDamage().GetWheelDamaged(WheelIndex::FrontLeft));
  EXPECT_FALSE(a.VisualDamage().GetWheelDamaged(WheelIndex::BackLeft));
  EXPECT_EQ(a.VisualSkin().SavedPaintJobId(), 11);
  // Decal 21 was unlocked without being put on, so the saved decal is still 20 although the
  // unlocked list now holds two.
  EXPECT_EQ(a.VisualSkin().SavedDecal1Id(), 20);
  EXPECT_EQ(a.VisualSkin().SavedDecal3Color3Id(), 1);
  EXPECT_EQ(a.VisualSkin().SavedGlassColorId(), 6);
  // Copied into a vector so that the order is compared too: the newly unlocked 11 stands behind
  // the 10 that was there already.
  EXPECT_EQ(std::vector<int32_t>(a.UnlockedPaintJobIds().begin(), a.UnlockedPaintJobIds().end()),
            (std::vector<int32_t>{10, 11}));
  EXPECT_EQ(a.UnlockedDecalIds().Count(), 2);
  EXPECT_TRUE(d.GetVehicleStatus(200)->VisualDamage().AllWheelsDamaged());
  EXPECT_FALSE(d.GetVehicleStatus(200)->unlocked);
  EXPECT_TRUE(d.GetVehicleStatus(300)->unlocked);
  EXPECT_EQ(d.GetVehicleStatus(300)->VisualDamage().BodyCount(), 0);
  EXPECT_EQ(std::vector<int32_t>(d.UnlockedColorIds().begin(), d.UnlockedColorIds().end()),
            (std::vector<int32_t>{1, 7, 2}));
  ASSERT_EQ(d.AllLevelData().Count(), 3);
  // Index 1 of the kept levels 1, 3, 5, which is the level that was current when the records were
  // set.
  EXPECT_EQ(d.AllLevelData()[1]->Id(), 3);
  EXPECT_EQ(d.AllLevelData()[1]->FarthestDistance(), 3.25f);
  EXPECT_EQ(d.AllLevelData()[1]->HighestScore(), 4200);
  EXPECT_EQ(d.TaskData()[1].time, 12.5f);
  EXPECT_EQ(d.TaskData()[0].count, 3);
  EXPECT_EQ(d.TaskData()[2].id, 7);
}

TEST(SaveStream, ShrunkListsKeepTheirCapacityWithEmptySlotsBehind) {
  RichGame game;
  const auto stream = Encode(game.data);
  // unlockedColorIds: 1, 7, 2 in an Int32 array of length 8 with zeros behind, and _size 3.
  std::vector<uint8_t> colors =
      Bytes().i32(8).u8({0x08}).i32(1).i32(7).i32(2).i32(0).i32(0).i32(0).i32(0).i32(0).data();
  // Exactly one match: the pattern includes the length, the element type and all eight slots, so a
  // writer that trimmed the array to its three elements would give zero.
  EXPECT_EQ(Count(stream, colors), 1u);
  // levelData: a LevelData array of length 8, three references, then one run of five nulls.
  std::vector<uint8_t> head = Bytes().u8({0x00}).i32(1).i32(8).u8({0x04}).str("LevelData").i32(2).data();
  // The pattern starts behind the object id of the array record, so the test does not depend on
  // how the writer numbers its objects.
  auto at = std::search(stream.begin(), stream.end(), head.begin(), head.end());
  // Must stop the test here on failure, because the copy below reads on from the found position.
  ASSERT_NE(at, stream.end());
  // Three references of five bytes, a type byte and a four-byte id, followed by a two-byte null
  // run: 3 * 5 + 2 = 17. The records therefore start at offsets 0, 5, 10 and 15.
  std::vector<uint8_t> rest(at + static_cast<long>(head.size()), at + static_cast<long>(head.size()) + 17);
  EXPECT_EQ(rest[0], 0x09);
  EXPECT_EQ(rest[5], 0x09);
  EXPECT_EQ(rest[10], 0x09);
  EXPECT_EQ(rest[15], 0x0D);  // null run
  // Eight slots less three references leaves five nulls.
  EXPECT_EQ(rest[16], 5);
  SaveReadResult read = ReadGameData(stream);
  ASSERT_TRUE(read.data) << read.error;
  // The capacity comes back from the length of the stored array, not from the element count of
  // three; otherwise writing the game again would give different bytes.
  EXPECT_EQ(read.data->UnlockedColorIds().Capacity(), 8);
  EXPECT_EQ(read.data->AllLevelData().Capacity(), 8);
}

TEST(SaveStream, NullRunsUseOneRecordEachBySize) {
  // Lists of capacity 4, 8, 256, 512 and 512 holding 3, 6, 1, 256 and 1 elements: runs of 1, 2, 255,
  // 256 and 511 nulls, the first as a single null, the others with a one-byte or four-byte count.
  struct Case {
    // First the list grows to added levels, which fixes its capacity, then it is cut to kept. The
    // run covers the difference: 129 levels need 256 slots, and keeping 1 leaves 255 nulls, the
    // largest count that fits one byte.
    int added, kept;
    std::vector<uint8_t> run;
  };
  const Case cases[] = {
      {3, 3, {0x0A}},
      {6, 6, {0x0D, 0x02}},
      {129, 1, {0x0D, 0xFF}},
      {300, 256, Bytes().u8({0x0E}).i32(256).data()},
      {300, 1, Bytes().u8({0x0E}).i32(511).data()},
  };
  for (const Case& c : cases) {
    SaveTest::Catalogue catalogue;
    GameData data;
    std::vector<const Level*> all;
    for (int id = 1; id <= c.added; ++id) all.push_back(catalogue.NewLevel(id));
    data.AddNewLevelData(all);
    // Keeps the first levels of the same list. For the cases where kept equals added, the second
    // call passes the same levels again and the list stays as it was.
    all.resize(static_cast<size_t>(c.kept));
    data.AddNewLevelData(all);
    const auto stream = Encode(data);
    // The last element reference of the array is followed directly by the run record.
    size_t found = 0;
    // A reference is 0x09 and a four-byte id, so the run is looked for five bytes after it. The
    // loop bound leaves room for both, so the comparison stays inside the stream.
    for (size_t i = 0; i + 5 + c.run.size() <= stream.size(); ++i)
      if (stream[i] == 0x09 && std::equal(c.run.begin(), c.run.end(), stream.begin() + static_cast<long>(i) + 5))
        ++found;
    // A run split in two, such as 255 and 256 nulls for 511, would not match the expected record
    // and would give zero.
    EXPECT_EQ(found, 1u) << "run after " << c.kept << " of " << c.added;
    SaveReadResult read = ReadGameData(stream);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_EQ(read.data->AllLevelData().Count(), c.kept);
    // Holds only if the reader restores the capacity as well as the elements, since the length of
    // the run is derived from it.
    EXPECT_EQ(Encode(*read.data), stream);
  }
}

TEST(SaveStream, ListsThatNeverHeldAnElementShareOneEmptyArray) {
  SaveTest::Catalogue catalogue;
  // Both vehicles below use these skins, so clearing the default decal here empties the decal list
  // of each.
  SkinDataBase& bare = catalogue.Skins();
  bare.defaultDecal = nullptr;  // so no decal is unlocked for a new vehicle
  GameData data;
  GarageVehicle* vehicles[] = {catalogue.Vehicle(1, 2, &bare), catalogue.Vehicle(2, 2, &bare)};
  data.AddNewPlayableVehicles(vehicles);
  const auto stream = Encode(data);
  // One empty Int32 array for unlockedColorIds and both vehicles' unlockedDecalIds.
  size_t empties = 0;
  // An Int32 array record without elements is ten bytes: 0x0F, a four-byte object id, four zero
  // bytes of length and the type 0x08. The id at i + 1 to i + 4 is left out of the comparison
  // because any id will do.
  for (size_t i = 0; i + 10 <= stream.size(); ++i)
    if (stream[i] == 0x0F && stream[i + 5] == 0 && stream[i + 6] == 0 && stream[i + 7] == 0 && stream[i + 8] == 0 &&
        stream[i + 9] == 0x08)
      ++empties;
  // Three lists are empty here, so a writer that gave each list its own array would make this 3.
  EXPECT_EQ(empties, 1u);
  SaveReadResult read = ReadGameData(stream);
  ASSERT_TRUE(read.data) << read.error;
  // The game that was read must also lead back to the one shared array, or the second stream would
  // carry more records than the first.
  EXPECT_EQ(Encode(*read.data), stream);
}

TEST(SaveStream, SavedValuesAreTakenAsStored) {
  auto rows = SaveTest::FreshRows();
  SaveTest::GameDataParts parts;
  parts.money = 10000000;  // above the cap: written by other means
  // The record keeps its object id, so the header and the records around it still fit and money is
  // the one thing that changes.
  rows[SaveTest::RowIndex(rows, "GameData 1")].bytes = SaveTest::GameDataRecord(parts);
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(read.data->Money(), 10000000);
  // The cap belongs to SetMoney, not to the reader: the stored 10000000 survives loading and is
  // cut to MAX_CASH the first time it passes through the setter.
  read.data->SetMoney(read.data->Money());
  EXPECT_EQ(read.data->Money(), GameData::MAX_CASH);
}

TEST(SaveReader, TruncationAtEveryOffsetFailsCleanly) {
  RichGame game;
  const auto stream = Encode(game.data);
  // Runs from the empty stream up to one byte short of the whole. The full length is left out
  // because that stream is valid.
  for (size_t n = 0; n < stream.size(); ++n) {
    SaveReadResult read = ReadGameData(std::span(stream.data(), n));
    EXPECT_FALSE(read.data) << "accepted a stream cut at " << n;
    EXPECT_FALSE(read.error.empty()) << "no reason for a stream cut at " << n;
  }
}

TEST(SaveReader, EveryFlippedByteGivesAGameOrAReason) {
  RichGame game;
  const auto stream = Encode(game.data);
  size_t refused = 0;
  for (size_t i = 0; i < stream.size(); ++i) {
    auto damaged = stream;
    // Flips all eight bits, so the byte is certain to change: 0x09 becomes 0xF6.
    damaged[i] ^= 0xFF;
    SaveReadResult read = ReadGameData(damaged);
    // Both outcomes are allowed, since a flipped byte inside a plain value, such as the money,
    // still leaves a readable game.
    if (!read.data) {
      ++refused;
      EXPECT_FALSE(read.error.empty());
    } else {
      // Whatever was accepted writes out as a stream that reads back the same.
      auto again = Encode(*read.data);
      SaveReadResult reread = ReadGameData(again);
      ASSERT_TRUE(reread.data) << "byte " << i << ": " << reread.error;
      // Compares the second writing with the first, not with the damaged stream, which the reader
      // may have repaired. Comparing bytes also works for a float that became NaN, which would not
      // equal itself.
      EXPECT_EQ(Encode(*reread.data), again);
    }
  }
  // Guards against a reader that accepts nearly anything: more than half of the flips must be
  // refused.
  EXPECT_GT(refused, stream.size() / 2);
}

// One change to the fresh stream, and the reason the reader must give for refusing it.
struct Mutation {
  const char* name;
  std::function<void(std::vector<Row>&)> apply;
  // Matched as a part of the reader's message, so a short piece such as "version 1.1" is enough
  // and the words around it may change.
  const char* reason;
};

// Swaps the bytes of one named record and leaves its place in the stream alone. A replacement
// meant to stay reachable has to carry the same object id as the record it replaces.
void Replace(std::vector<Row>& rows, std::string_view what, Bytes bytes) {
  rows[SaveTest::RowIndex(rows, what)].bytes = std::move(bytes);
}

// Starts from the default parts, so the change touches one aspect of the game's record and the
// rest stays well formed. That way the reader's reason can be traced to that aspect.
void WithGameData(std::vector<Row>& rows, const std::function<void(SaveTest::GameDataParts&)>& change) {
  SaveTest::GameDataParts parts;
  change(parts);
  Replace(rows, "GameData 1", SaveTest::GameDataRecord(parts));
}

// The entries are independent: each is applied to its own copy of the fresh rows, so new ones can
// go anywhere in the table.
const Mutation kMutations[] = {
    {"no header", [](auto& rows) { Replace(rows, "header", Bytes().u8({0x01}).i32(1).i32(-1).i32(1).i32(0)); },
     "stream header is missing"},
    {"other version", [](auto& rows) { Replace(rows, "header", SaveTest::HeaderRecord(1, 1, 1)); }, "version 1.1"},
    {"root is not the game", [](auto& rows) { Replace(rows, "header", SaveTest::HeaderRecord(3)); },
     "root object is a SoundSettings"},
    {"root missing", [](auto& rows) { Replace(rows, "header", SaveTest::HeaderRecord(77)); }, "root object 77"},
    {"foreign library",
     [](auto& rows) { Replace(rows, "library 2", SaveTest::LibraryRecord(2, "Other, Version=1.0.0.0")); },
     "is not the game's"},
    {"library id twice",
     [](auto& rows) {
       // Goes in behind the header, which has to remain the first record, and repeats the library
       // id 2 that the stream already uses.
       rows.insert(rows.begin() + 2, Row{"again", SaveTest::LibraryRecord()});
     },
     "library id 2 is used twice"},
    {"unknown class", [](auto& rows) { WithGameData(rows, [](auto& p) { p.className = "Korvane.Data.GameDatum"; }); },
     "is not part of a saved game"},
    {"unknown member", [](auto& rows) { WithGameData(rows, [](auto& p) { p.names[1] = "gild"; }); },
     "has no member \"gild\""},
    {"member twice", [](auto& rows) { WithGameData(rows, [](auto& p) { p.names[1] = "money"; }); },
     "member money of Korvane.Data.GameData appears twice"},
    {"member count", [](auto& rows) { WithGameData(rows, [](auto& p) { p.memberCount = 10; }); },
     "has 10 members, not 9"},
    {"money as a float", [](auto& rows) { WithGameData(rows, [](auto& p) { p.primitives[0] = 0x0B; }); },
     "primitive type 11"},
    {"sound settings as a system class", [](auto& rows) { WithGameData(rows, [](auto& p) { p.types[4] = 0x03; }); },
     "binary type 3"},
    {"task slots of another class",
     [](auto& rows) { WithGameData(rows, [](auto& p) { p.taskDataType = "TaskDatum[]"; }); },
     "has type \"TaskDatum[]\""},
    {"member in an unknown library", [](auto& rows) { WithGameData(rows, [](auto& p) { p.memberLibrary = 9; }); },
     "unknown library 9"},
    {"class in an unknown library", [](auto& rows) { WithGameData(rows, [](auto& p) { p.library = 9; }); },
     "unknown library 9"},
    {"reference to nothing", [](auto& rows) { WithGameData(rows, [](auto& p) { p.references[0] = 99; }); },
     "soundSettings refers to object 99"},
    {"reference to the wrong class", [](auto& rows) { WithGameData(rows, [](auto& p) { p.references[0] = 7; }); },
     "soundSettings refers to a TaskData[], not a SoundSettings"},
    {"object id twice",
     [](auto& rows) { Replace(rows, "TaskData 12", SaveTest::ClassWithIdRecord(11, 11).i32(0).i32(0).i32(0).f32(0)); },
     "object id 11 is used twice"},
    {"object id zero", [](auto& rows) { Replace(rows, "Int32[] 9", Bytes().u8({0x0F}).i32(0).i32(0).u8({0x08})); },
     "object id 0 is not positive"},
    {"class-with-id naming no class record",
     [](auto& rows) { Replace(rows, "TaskData 13", SaveTest::ClassWithIdRecord(13, 12).i32(0).i32(0).i32(0).f32(0)); },
     "names 12, which is no earlier class record"},
    {"class-with-id naming a later record",
     [](auto& rows) {
       // Record 11 spells out the TaskData class and 13 borrows its layout by id. After the swap
       // 13 comes first, when that layout has not been read yet. Plain references may point
       // forward, but these may not.
       std::swap(rows[SaveTest::RowIndex(rows, "TaskData 11")], rows[SaveTest::RowIndex(rows, "TaskData 13")]);
     },
     "names 11, which is no earlier class record"},
    {"no message end", [](auto& rows) { rows.pop_back(); }, "ends before the message end"},
    {"bytes after the end",
     [](auto& rows) {
       rows.push_back({"tail", Bytes().u8({0x00, 0x00})});
     },
     "2 bytes follow the message end"},
    {"a string record",
     [](auto& rows) {
       // Inserted before the last row, the message end; behind it, the bytes would be refused as
       // trailing data instead. Id 40 is free, so the record type is the only thing wrong.
       rows.insert(rows.end() - 1, Row{"string", Bytes().u8({0x06}).i32(40).str("x")});
     },
     "record type 6 is not part of a saved game"},
    {"class without types",
     [](auto& rows) {
       rows.insert(rows.end() - 1, Row{"untyped", Bytes().u8({0x03}).i32(40).str("TaskData").i32(0)});
     },
     "without member types"},
    {"negative array length",
     [](auto& rows) { Replace(rows, "Int32[] 9", Bytes().u8({0x0F}).i32(9).i32(-1).u8({0x08})); },
     "length of -1 is negative"},
    {"array longer than the file",
     [](auto& rows) { Replace(rows, "Int32[] 9", Bytes().u8({0x0F}).i32(9).i32(1 << 28).u8({0x08})); },
     "runs past the end"},
    {"object array longer than any list",
     [](auto& rows) { Replace(rows, "LevelData[] 10", SaveTest::ObjectArrayHead(10, 1 << 30, "LevelData")); },
     "longer than any list of a saved game"},
    {"array of doubles", [](auto& rows) { Replace(rows, "Int32[] 9", Bytes().u8({0x0F}).i32(9).i32(0).u8({0x06})); },
     "primitive type 6 is not part"},
    {"jagged array",
     [](auto& rows) { Replace(rows, "LevelData[] 10", Bytes().u8({0x07}).i32(10).u8({0x01}).i32(1).i32(0)); },
     "array of kind 1"},
    {"null run longer than the slots left",
     [](auto& rows) {
       // The reference to 11 fills one of the three slots, so two are left for a run that claims
       // five.
       Replace(rows, "TaskData[] 7", SaveTest::ObjectArrayHead(7, 3, "TaskData").u8({0x09}).i32(11).u8({0x0D, 0x05}));
     },
     "run of 5 nulls does not fit the 2 slots left"},
    {"empty null run",
     [](auto& rows) { Replace(rows, "TaskData[] 7", SaveTest::ObjectArrayHead(7, 3, "TaskData").u8({0x0E}).i32(0)); },
     "run of 0 nulls"},
    {"null run for a member",
     [](auto& rows) {
       // The record ends with five references of five bytes each, the sound settings first and the
       // task slots last, so the one to change starts 25 bytes before the end.
       auto b = SaveTest::GameDataRecord().data();
       b[b.size() - 25] = 0x0D;  // the sound settings' reference becomes a run of 3 nulls
       b[b.size() - 24] = 0x03;
       Replace(rows, "GameData 1", Bytes().raw(b));
     },
     "null run stands for member soundSettings"},
    {"list size beyond its array",
     [](auto& rows) {
       // The list claims one element while array 8, which it refers to, has no slots.
       Replace(rows, "List<VehicleStatus> 4",
               SaveTest::ListRecord(4, SaveTest::kListOfVehicleStatus, "VehicleStatus[]", 8, 1));
     },
     "allPlayableVehicles._size is 1, outside its array of 0"},
    {"negative list size",
     [](auto& rows) { Replace(rows, "List<Int32> 5", SaveTest::ListRecord(5, SaveTest::kListOfInt32, "", 9, -2)); },
     "unlockedColorIds._size is -2"},
    {"list items of the wrong kind",
     [](auto& rows) { Replace(rows, "List<Int32> 5", SaveTest::ListRecord(5, SaveTest::kListOfInt32, "", 10)); },
     "unlockedColorIds._items refers to a LevelData[], not a Int32[]"},
    {"string prefix of six bytes",
     [](auto& rows) {
       // Each prefix byte carries seven bits of the length and its top bit says that another byte
       // follows. The fifth byte still has that bit set, so a sixth would be needed.
       Replace(rows, "library 2", Bytes().u8({0x0C}).i32(2).u8({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}));
     },
     "prefix is longer than 5 bytes"},
    {"string length beyond 31 bits",
     [](auto& rows) {
       // Four bytes of seven one-bits and a fifth holding 0x0F give 2^32 - 1, which is well formed
       // as a prefix but more than a signed 32-bit length can hold.
       Replace(rows, "library 2", Bytes().u8({0x0C}).i32(2).u8({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
     },
     "does not fit in 31 bits"},
    {"string past the end",
     [](auto& rows) {
       // Decodes to 127 + 127 * 128 + 3 * 16384 = 65535, more than the stream has left. The 2000
       // characters of the next entry are really present, so there the cap on names is what
       // refuses them.
       Replace(rows, "library 2", Bytes().u8({0x0C}).i32(2).u8({0xFF, 0xFF, 0x03}));
     },
     "runs past the end"},
    {"string beyond the name cap",
     [](auto& rows) { Replace(rows, "library 2", SaveTest::LibraryRecord(2, std::string(2000, 'a'))); },
     "longer than any name"},
    {"invalid UTF-8", [](auto& rows) { Replace(rows, "library 2", SaveTest::LibraryRecord(2, "Assembly\xC0\xAF")); },
     "not valid UTF-8"},
};

TEST(SaveReader, RefusesDamagedStreamsWithOneReason) {
  // The table's streams differ from the fresh one in one place; make sure the base itself is good.
  ASSERT_TRUE(ReadGameData(SaveTest::Concat(SaveTest::FreshRows()).data()).data);
  for (const Mutation& d : kMutations) {
    // Fresh rows for each entry, so that no change carries over into the next.
    auto rows = SaveTest::FreshRows();
    d.apply(rows);
    SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
    EXPECT_FALSE(read.data) << d.name;
    EXPECT_NE(read.error.find(d.reason), std::string::npos) << d.name << ": " << read.error;
  }
  // An empty file has no record to mutate, so it stands outside the table, and its message is
  // compared whole.
  SaveReadResult empty = ReadGameData({});
  EXPECT_FALSE(empty.data);
  EXPECT_EQ(empty.error, "the file is empty");
}

TEST(SaveReader, QuotesBytesFromTheFileEscaped) {
  // A library name with an escape sequence, a NUL, DEL, a C1 control and a backslash: the reason shows
  // them as text, on one line, whole.
  auto rows = SaveTest::FreshRows();
  // The length is given because the name contains a NUL, at which a plain C string would end. The
  // 20 counts bytes, so the two-byte sequences c2 9b and c3 a9 count twice.
  const std::string name("Evil\x1b[2J\0tail\x7f\xc2\x9b\\ \xc3\xa9", 20);
  Replace(rows, "library 2", SaveTest::LibraryRecord(2, name));
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  ASSERT_FALSE(read.data);
  // The C1 control c2 9b is shown escaped, while the printable letter c3 a9 passes through as it
  // is. The backslash is doubled, so a real one cannot be mistaken for the start of an escape.
  EXPECT_NE(read.error.find(R"("Evil\x1b[2J\x00tail\x7f\xc2\x9b\\ )"
                            "\xc3\xa9\""),
            std::string::npos)
      << read.error;
  // The loop variable is unsigned because bytes from 0x80 up, such as those of the accented
  // letter, would be negative in a signed char and fail the test.
  for (unsigned char c : read.error) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << static_cast<int>(c);
}

TEST(SaveReader, RefusesNestingDeeperThanTheSchemaCouldNeed) {
  // Each game's sound settings written in place as another game: the stack is bounded, not the C++ one.
  auto rows = SaveTest::FreshRows();
  auto root = SaveTest::GameDataRecord().data();
  root.resize(root.size() - 25);  // up to the sound settings' reference
  Bytes nested = Bytes().raw(root);
  // Each turn writes a record that borrows the class of object 1, gives its four numbers and stops
  // where the sound settings belong, so the next record lands inside it. With the root that makes
  // 40 levels, past the limit of 32.
  for (int i = 1; i < 40; ++i) nested.u8({0x01}).i32(100 + i).i32(1).i32(0).i32(0).i32(0).i32(0);
  rows[SaveTest::RowIndex(rows, "GameData 1")].bytes = nested;
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  EXPECT_FALSE(read.data);
  EXPECT_NE(read.error.find("nested deeper than 32"), std::string::npos) << read.error;
}

TEST(SaveReader, RefusesSharingThatWouldBlowUpTheCopy) {
  // 3000 list slots all naming one vehicle status whose body has 3000 areas: 9 million copies.
  const int n = 3000;
  auto rows = SaveTest::FreshRows();
  Replace(rows, "List<VehicleStatus> 4",
          SaveTest::ListRecord(4, SaveTest::kListOfVehicleStatus, "VehicleStatus[]", 8, n));
  Bytes array = SaveTest::ObjectArrayHead(8, n, "VehicleStatus");
  // The slots refer forward to object 20, whose record is added near the end of the stream.
  for (int i = 0; i < n; ++i) array.u8({0x09}).i32(20);
  Replace(rows, "VehicleStatus[] 8", array);
  Bytes status;
  status.u8({0x05}).i32(20).str("VehicleStatus").i32(7);
  status.strs(
      {"id", "unlocked", "visualDamage", "visualSkin", "unlockedPaintJobIds", "unlockedDecalIds", "unlockedWheelIds"});
  // Two plain values, two classes of the game and three system classes, followed by the types of
  // the plain ones: Int32 for id and Boolean for unlocked.
  status.u8({0x00, 0x00, 0x04, 0x04, 0x03, 0x03, 0x03}).u8({0x08, 0x01});
  // The type details follow in member order. A class of the game gives its name and library id, a
  // system class only its name; the last 2 on the next line is the library of VehicleStatus
  // itself.
  status.str("VisualDamage").i32(2).str("VisualSkin").i32(2);
  status.strs({SaveTest::kListOfInt32, SaveTest::kListOfInt32, SaveTest::kListOfInt32}).i32(2);
  // The values: id 1, unlocked, the damage by reference to object 21, then nulls for the skin and
  // the three lists, which this test does not need.
  status.i32(1).u8({0x01}).u8({0x09}).i32(21).u8({0x0A}).u8({0x0A, 0x0A, 0x0A});
  Bytes damage;
  damage.u8({0x05}).i32(21).str("VisualDamage").i32(5);
  damage.strs(
      {"frontLeftWheelDamaged", "frontRightWheelDamaged", "backLeftWheelDamaged", "backRightWheelDamaged", "body"});
  // Four Booleans and an array of plain values, whose element type 0x0B marks 32-bit floats.
  damage.u8({0x00, 0x00, 0x00, 0x00, 0x07}).u8({0x01, 0x01, 0x01, 0x01, 0x0B}).i32(2);
  damage.u8({0x00, 0x00, 0x00, 0x00}).u8({0x09}).i32(22);
  Bytes body = Bytes().u8({0x0F}).i32(22).i32(n).u8({0x0B});
  for (int i = 0; i < n; ++i) body.f32(25.f);
  // Each insertion goes just before the message end, so the records end up in the order status,
  // damage, body.
  rows.insert(rows.end() - 1, Row{"status", status});
  rows.insert(rows.end() - 1, Row{"damage", damage});
  rows.insert(rows.end() - 1, Row{"body", body});
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  EXPECT_FALSE(read.data);
  EXPECT_NE(read.error.find("shared objects expand"), std::string::npos) << read.error;
}

TEST(SaveReader, RefusesABooleanOtherThanZeroOrOne) {
  auto rows = SaveTest::FreshRows();
  Bytes damage;
  damage.u8({0x05}).i32(21).str("VisualDamage").i32(5);
  damage.strs(
      {"frontLeftWheelDamaged", "frontRightWheelDamaged", "backLeftWheelDamaged", "backRightWheelDamaged", "body"});
  damage.u8({0x00, 0x00, 0x00, 0x00, 0x07}).u8({0x01, 0x01, 0x01, 0x01, 0x0B}).i32(2);
  // The second of the four Booleans holds 2, and the body is null. No other record refers to
  // object 21, so the value is checked even in an object that no part of the game uses.
  damage.u8({0x00, 0x02, 0x00, 0x00}).u8({0x0A});
  rows.insert(rows.end() - 1, Row{"damage", damage});
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  EXPECT_FALSE(read.data);
  EXPECT_NE(read.error.find("boolean frontRightWheelDamaged of VisualDamage holds 2"), std::string::npos) << read.error;
}

// A stream no standard writer of ours would lay out, but the format allows: another library id,
// scattered object ids, the root last, objects before the records that reference them, members in
// another order, a class written in place, every object with its own member types, and a library
// record repeated under a second id.
TEST(SaveReader, ReadsAnyOrderTheFormatAllows) {
  Bytes s;
  s.add(SaveTest::HeaderRecord(500));
  s.add(SaveTest::LibraryRecord(7));
  // Writes a complete class record with the members in reverse. The types and the values have to
  // follow that same order: the float first, then three integers.
  auto task = [&](int32_t id, int32_t taskId, float time) {
    s.u8({0x05}).i32(id).str("TaskData").i32(4).strs({"time", "count", "variantId", "id"});
    s.u8({0x00, 0x00, 0x00, 0x00}).u8({0x0B, 0x08, 0x08, 0x08}).i32(7);
    s.f32(time).i32(2).i32(1).i32(taskId);
  };
  task(61, 4, 1.5f);
  task(62, 5, 0.f);
  s.add(SaveTest::LibraryRecord(8));
  // The slots hold object 62, a null and object 61, so task 5 comes first although its record was
  // written second.
  s.add(SaveTest::ObjectArrayHead(60, 3, "TaskData", 8)).u8({0x09}).i32(62).u8({0x0A}).u8({0x09}).i32(61);
  // Four slots for a list of size 2: the elements are 9 and 3, and the zeros are spare capacity.
  s.u8({0x0F}).i32(41).i32(4).u8({0x08}).i32(9).i32(3).i32(0).i32(0);
  s.add(SaveTest::ListRecord(40, SaveTest::kListOfInt32, "", 41, 2, 6));
  s.add(SaveTest::ObjectArrayHead(31, 0, "VehicleStatus", 7));
  s.add(SaveTest::ObjectArrayHead(33, 0, "LevelData", 8));
  // The root: sound settings in place, lists referenced before and after their records.
  s.u8({0x05}).i32(500).str("Korvane.Data.GameData").i32(9);
  s.strs({"taskData", "levelData", "unlockedColorIds", "allPlayableVehicles", "soundSettings", "currentLevelId",
          "currentVehicleId", "gold", "money"});
  // These kinds follow the shuffled names above: a class array, three system lists, one class,
  // then four plain numbers. The type details below keep the same order.
  s.u8({0x04, 0x03, 0x03, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00});
  s.str("TaskData[]").i32(8);
  s.strs({SaveTest::kListOfLevelData, SaveTest::kListOfInt32, SaveTest::kListOfVehicleStatus});
  s.str("SoundSettings").i32(7);
  s.u8({0x08, 0x08, 0x08, 0x08}).i32(7);
  // Arrays and lists 60 and 40 are already in the stream, while lists 32 and 30 come after the
  // root, so references have to be resolved once all records are known.
  s.u8({0x09}).i32(60).u8({0x09}).i32(32).u8({0x09}).i32(40).u8({0x09}).i32(30);
  // A library record in the middle of the root's members. It must not be taken for the value of
  // soundSettings, and it has to come before the next record, which uses library id 9.
  s.add(SaveTest::LibraryRecord(9));
  s.u8({0x05}).i32(70).str("SoundSettings").i32(3).strs({"sfxVolume", "masterVolume", "musicVolume"});
  s.u8({0x00, 0x00, 0x00}).u8({0x0B, 0x0B, 0x0B}).i32(9).f32(0.5f).f32(0.75f).f32(0.25f);
  s.i32(12).i32(34).i32(56).i32(78);  // currentLevelId, currentVehicleId, gold, money
  s.add(SaveTest::ListRecord(30, SaveTest::kListOfVehicleStatus, "VehicleStatus[]", 31, 0, 0, 7));
  s.add(SaveTest::ListRecord(32, SaveTest::kListOfLevelData, "LevelData[]", 33, 0, 0, 8));
  s.u8({0x0B});

  SaveReadResult read = ReadGameData(s.data());
  ASSERT_TRUE(read.data) << read.error;
  const GameData& d = *read.data;
  // The four numbers are all different and were written in reverse, so they come out right only if
  // members are matched by name and not by position.
  EXPECT_EQ(d.Money(), 78);
  EXPECT_EQ(d.Gold(), 56);
  EXPECT_EQ(d.CurrentVehicleId(), 34);
  EXPECT_EQ(d.CurrentLevelId(), 12);
  EXPECT_EQ(d.SoundSettings().masterVolume, 0.75f);
  EXPECT_EQ(d.SoundSettings().musicVolume, 0.25f);
  EXPECT_EQ(d.SoundSettings().sfxVolume, 0.5f);
  EXPECT_EQ(std::vector<int32_t>(d.UnlockedColorIds().begin(), d.UnlockedColorIds().end()),
            (std::vector<int32_t>{9, 3}));
  // The list's version counter is part of the saved state and is restored as stored.
  EXPECT_EQ(d.UnlockedColorIds().Version(), 6);
  EXPECT_EQ(d.TaskData()[0].id, 5);
  EXPECT_EQ(d.TaskData()[0].variantId, 1);
  EXPECT_EQ(d.TaskData()[0].count, 2);
  EXPECT_EQ(d.TaskData()[1].id, 0);  // a null slot becomes a fresh one
  EXPECT_EQ(d.TaskData()[2].id, 4);
  EXPECT_EQ(d.TaskData()[2].time, 1.5f);
  // The null slot is the one thing mended. The unusual order, the spare library ids and the value
  // written in place are not worth a note.
  ASSERT_EQ(read.repairs.size(), 1u);
  EXPECT_NE(read.repairs[0].find("taskData[1] was null"), std::string::npos);
}

TEST(SaveReader, MakesTaskSlotsExactlyThree) {
  struct Case {
    const char* name;
    Bytes array;
  };
  const Case cases[] = {
      {"two slots", SaveTest::ObjectArrayHead(7, 2, "TaskData").u8({0x09}).i32(11).u8({0x09}).i32(12)},
      {"four slots",
       SaveTest::ObjectArrayHead(7, 4, "TaskData").u8({0x09}).i32(11).u8({0x09}).i32(12).u8({0x09}).i32(13).u8({0x0A})},
      {"no slots", SaveTest::ObjectArrayHead(7, 0, "TaskData")},
  };
  for (const Case& c : cases) {
    auto rows = SaveTest::FreshRows();
    Replace(rows, "TaskData[] 7", c.array);
    Replace(rows, "TaskData 11", SaveTest::TaskDataRecord(11));
    SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
    ASSERT_TRUE(read.data) << c.name << ": " << read.error;
    EXPECT_EQ(read.data->TaskData().size(), 3u);
    EXPECT_FALSE(read.repairs.empty()) << c.name;
    // The tasks of a fresh game are all zero, so adding fresh slots or dropping surplus ones must
    // lead back to exactly the bytes of a fresh game.
    EXPECT_EQ(Encode(*read.data), Encode(GameData())) << c.name;
  }
  // A null array of slots is a fresh set too.
  auto rows = SaveTest::FreshRows();
  auto b = SaveTest::GameDataRecord().data();
  b[b.size() - 5] = 0x0A;  // taskData: null
  // The reference to the task slots is the last five bytes of the record. A null takes one byte,
  // so its four id bytes are cut off and the next record follows directly.
  b.resize(b.size() - 4);
  Replace(rows, "GameData 1", Bytes().raw(b));
  SaveReadResult read = ReadGameData(SaveTest::Concat(rows).data());
  ASSERT_TRUE(read.data) << read.error;
  // A null array is reported the same way as an empty one, as 0 slots.
  EXPECT_NE(read.repairs.at(0).find("taskData held 0 slots"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::Data
