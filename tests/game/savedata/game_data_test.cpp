// The saved game's operations: money and gold, repair prices and payments, and the merges with the
// authored vehicles, colours and levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Catalogue.h"
#include "engine/core/Log.h"
#include "game/savedata/GameData.h"

namespace Korvane::Data {
namespace {

// Collects log lines for the duration of a test.
class LogCapture {
 public:
  // The sink holds a pointer to this object and appends to its lines, so the capture must stay
  // where it was built for as long as the sink is set.
  LogCapture() {
    Log::SetSink([this](Log::Level level, std::string_view line) { lines.push_back({level, std::string(line)}); });
  }
  // Without this reset, the next log line would be written through a pointer to a destroyed
  // object. It sets an empty sink instead of restoring an earlier one, so two captures cannot be
  // nested.
  ~LogCapture() { Log::SetSink(nullptr); }
  // Drops the levels, so tests that compare the result check the wording, number and order of the
  // lines but not their severity.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.second);
    return out;
  }
  std::vector<std::pair<Log::Level, std::string>> lines;
};

TEST(GameData, WritingMoneyAndGoldClampsAndAlwaysRaises) {
  struct Case {
    bool gold;
    int written;
    int stored;
  };
  const Case cases[] = {
      {false, -5, 0},
      {false, 10000000, GameData::MAX_CASH},
      {false, 1234, 1234},
      {false, GameData::MAX_CASH, GameData::MAX_CASH},
      {true, 1000, GameData::MAX_GOLD},
      {true, -1, 0},
      {true, 12, 12},
  };
  for (const Case& c : cases) {
    GameData data;
    // Records the value each event carries, which shows whether listeners get the clamped amount
    // or the one that was written.
    std::vector<int> raised;
    (c.gold ? data.OnGoldChangedEvent : data.OnMoneyChangedEvent).Add([&](int v) { raised.push_back(v); });
    c.gold ? data.SetGold(c.written) : data.SetMoney(c.written);
    c.gold ? data.SetGold(c.written) : data.SetMoney(c.written);  // the same value again still raises
    EXPECT_EQ(c.gold ? data.Gold() : data.Money(), c.stored) << c.written;
    // Writing -5 money must give {0, 0}: both events carry the stored value, and the second comes
    // even though nothing changed.
    EXPECT_EQ(raised, (std::vector<int>{c.stored, c.stored})) << c.written;
  }
}

TEST(VisualDamage, RepairPrices) {
  struct Case {
    const char* name;
    std::vector<float> body;
    int flatTyres;
    int cash, gold;
    bool damaged;
  };
  const Case cases[] = {
      {"undamaged", {0, 0}, 0, 0, 0, false},
      {"one area and one tyre", {62.5f, 0}, 1, 224, 1, true},
      {"only a scratch", {0.9f}, 0, 0, 1, true},
      {"four flat tyres", {0, 0, 0}, 4, 400, 1, true},
      {"1198 cash", {100, 100, 100, 99.5f}, 4, 1198, 2, true},
      {"1200 cash", {100, 100, 100, 100}, 4, 1200, 3, true},
      {"698 cash", {100, 100, 99.5f}, 1, 698, 1, true},
      {"no areas, no tyres", {}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    VisualDamage damage(static_cast<int>(c.body.size()));
    for (size_t i = 0; i < c.body.size(); ++i) damage.SetDamage(static_cast<int>(i), c.body[i]);
    // A row's flatTyres takes that many wheels from the front of this list, so it can be at most
    // 4.
    const WheelIndex wheels[] = {WheelIndex::FrontLeft, WheelIndex::FrontRight, WheelIndex::BackRight,
                                 WheelIndex::BackLeft};
    for (int w = 0; w < c.flatTyres; ++w) damage.SetWheelDamaged(wheels[w], true);
    // Checked apart from the prices because a 0.9 scratch counts as damage while its cash price is
    // 0.
    EXPECT_EQ(damage.IsDamaged(), c.damaged) << c.name;
    EXPECT_EQ(damage.GetCashDamageCost(), c.cash) << c.name;
    EXPECT_EQ(damage.GetGoldDamageCost(), c.gold) << c.name;
  }
}

TEST(VisualDamage, BodyHitsClampAndStopAtFull) {
  VisualDamage damage(2);
  damage.SetDamage(0, 99.5f);
  // 99.5 + 25 would be 124.5. The area stops at 100, and the hit still counts because it changed
  // the value.
  EXPECT_TRUE(damage.TryDamageBody(0, 25));
  EXPECT_EQ(damage.GetBodyDamage(0), 100.f);
  // At exactly 100 a hit has nothing left to change, so it reports false.
  EXPECT_FALSE(damage.TryDamageBody(0, 25));
  EXPECT_EQ(damage.GetBodyDamage(0), 100.f);
  damage.SetDamage(1, 150);  // not exactly 100: a hit clamps it back
  EXPECT_TRUE(damage.TryDamageBody(1, 25));
  EXPECT_EQ(damage.GetBodyDamage(1), 100.f);
  // A record saved with fewer areas than the vehicle now has: hits beyond it are dropped.
  EXPECT_FALSE(damage.TryDamageBody(5, 25));
  // Reading area 5 of a record with two areas gives 0, so callers may ask about areas the record
  // does not have.
  EXPECT_EQ(damage.GetBodyDamage(5), 0.f);
  // Both areas stand at 100 here and no wheel is flat, so clearing the body alone is enough to
  // make the record undamaged.
  damage.ClearBodyDamage();
  EXPECT_FALSE(damage.IsDamaged());
}

TEST(VisualDamage, WheelFlagsByIndex) {
  // With no body areas, IsDamaged at the end of the test depends on the wheels alone.
  VisualDamage damage(0);
  damage.SetWheelDamaged(WheelIndex::BackRight, true);
  damage.SetWheelDamaged(WheelIndex::None, true);  // changes nothing
  EXPECT_TRUE(damage.GetWheelDamaged(WheelIndex::BackRight));
  EXPECT_FALSE(damage.GetWheelDamaged(WheelIndex::BackLeft));
  EXPECT_FALSE(damage.GetWheelDamaged(WheelIndex::None));
  EXPECT_FALSE(damage.AllWheelsDamaged());
  // The back right wheel is already flat from above, so these three complete the set of four.
  for (auto w : {WheelIndex::FrontLeft, WheelIndex::FrontRight, WheelIndex::BackLeft}) damage.SetWheelDamaged(w, true);
  EXPECT_TRUE(damage.AllWheelsDamaged());
  damage.ClearWheelDamage();
  EXPECT_FALSE(damage.IsDamaged());
}

TEST(GameData, PaysRepairsOnlyWhenThereIsAPriceAndEnoughMoney) {
  VisualDamage undamaged(2), scratched(1), dented(2);
  scratched.SetDamage(0, 0.9f);  // 0 cash, 1 gold
  dented.SetDamage(0, 50);       // 100 cash, 1 gold
  // A payment goes through only if the price is above 0 and the amount held covers it. A scratch
  // priced at 0 cash is therefore refused by cash and can be paid for only with gold.
  struct Case {
    const char* name;
    const VisualDamage* damage;
    bool gold;
    int held;
    bool paid;
    int left;
  };
  const Case cases[] = {
      {"undamaged by cash", &undamaged, false, 500, false, 500},
      {"undamaged by gold", &undamaged, true, 5, false, 5},
      {"a price of 0 cash", &scratched, false, 500, false, 500},
      {"a scratch by gold", &scratched, true, 1, true, 0},
      {"exactly the price", &dented, false, 100, true, 0},
      {"one short", &dented, false, 99, false, 99},
      {"no gold", &dented, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    GameData data;
    // Set before the handlers are added, since setting an amount raises its event and would be
    // counted as part of the payment.
    c.gold ? data.SetGold(c.held) : data.SetMoney(c.held);
    int raised = 0;
    // Both events share one counter, so a payment must raise exactly one event in total and a
    // refused one none.
    data.OnMoneyChangedEvent.Add([&](int) { ++raised; });
    data.OnGoldChangedEvent.Add([&](int) { ++raised; });
    // The damage is passed as const, so paying leaves it in place and the rows can share the same
    // three records.
    bool paid = c.gold ? data.PayRepairByGold(*c.damage) : data.PayRepairByCash(*c.damage);
    EXPECT_EQ(paid, c.paid) << c.name;
    EXPECT_EQ(c.gold ? data.Gold() : data.Money(), c.left) << c.name;
    EXPECT_EQ(raised, c.paid ? 1 : 0) << c.name;
  }
}

TEST(GameData, NewVehiclesGetStatusesWithTheirDefaults) {
  SaveTest::Catalogue c;
  GameData data;
  GarageVehicle* vehicles[] = {c.Vehicle(100, 3), c.Vehicle(200, 5)};
  data.AddNewPlayableVehicles(vehicles);
  ASSERT_EQ(data.AllPlayableVehicles().Count(), 2);
  const VehicleStatus* first = data.GetVehicleStatus(100);
  const VehicleStatus* second = data.GetVehicleStatus(200);
  ASSERT_TRUE(first && second);
  // The merge also links each garage vehicle to its record inside the game data: the same object,
  // not a copy.
  EXPECT_EQ(vehicles[0]->Status(), first);
  EXPECT_EQ(vehicles[1]->Status(), second);
  EXPECT_TRUE(first->unlocked);  // the first vehicle is always owned
  EXPECT_FALSE(second->unlocked);
  EXPECT_EQ(second->VisualDamage().BodyCount(), 5);
  EXPECT_FALSE(second->VisualDamage().IsDamaged());
  const VisualSkin& skin = first->VisualSkin();
  EXPECT_EQ(skin.SavedPaintJobId(), 10);
  EXPECT_EQ(skin.SavedDecal1Id(), 20);
  EXPECT_EQ(skin.SavedDecal2Id(), 0);
  EXPECT_EQ(skin.SavedWheelId(), 30);
  // The skin keeps a saved id and a reference to the part itself, and the merge fills in both.
  EXPECT_EQ(skin.CurrentPaintJob(), vehicles[0]->SkinDataBase()->DefaultPaintJob());
  const int paint[] = {skin.SavedPaintJobColor1Id(), skin.SavedPaintJobColor2Id(), skin.SavedPaintJobColor3Id()};
  EXPECT_EQ(std::vector<int>(std::begin(paint), std::end(paint)), (std::vector<int>{2, 3, 5}));
  // Colour k of every decal slot comes from the k-th default decal colour.
  const int decals[] = {skin.SavedDecal1Color1Id(), skin.SavedDecal2Color2Id(), skin.SavedDecal3Color3Id(),
                        skin.SavedDecal3Color1Id(), skin.SavedDecal1Color3Id()};
  // Read with default decal colours 3, 2, 1: slot 1 colour 1 is 3, slot 2 colour 2 is 2, slot 3
  // colour 3 is 1, slot 3 colour 1 is 3 and slot 1 colour 3 is 1.
  EXPECT_EQ(std::vector<int>(std::begin(decals), std::end(decals)), (std::vector<int>{3, 2, 1, 3, 1}));
  EXPECT_EQ(skin.SavedWheelColor3Id(), 4);
  EXPECT_EQ(skin.SavedLightColor1Id(), 7);
  EXPECT_EQ(skin.SavedLightColor2Id(), 8);
  EXPECT_EQ(skin.SavedGlassColorId(), 6);
  // The default parts count as unlocked from the start, without a call to UnlockCustomPart.
  EXPECT_TRUE(first->HasUnlockedCustomPart(&c.Part<CustomPaintJob>(10)));
  EXPECT_TRUE(first->HasUnlockedCustomPart(&c.Part<CustomWheel>(30)));
  EXPECT_FALSE(first->HasUnlockedCustomPart(&c.Part<CustomWheel>(31)));
  EXPECT_FALSE(first->HasUnlockedCustomPart(&c.Part<CustomDecal>(10)));  // the id of a part of another kind
  // It has the default paint job's id but is only a plain CustomPart, so it matches none of the
  // unlocked lists.
  CustomPart plain;
  plain.id = 10;
  EXPECT_FALSE(first->HasUnlockedCustomPart(&plain));
  EXPECT_FALSE(first->HasUnlockedCustomPart(nullptr));
}

TEST(GameData, KnownVehiclesKeepTheirStateAndLoseOnlyPartsNoLongerAuthored) {
  SaveTest::Catalogue c;
  GameData data;
  SkinDataBase& skins = c.Skins();
  GarageVehicle* first = c.Vehicle(100, 2);
  GarageVehicle* second = c.Vehicle(200, 2, &skins);
  GarageVehicle* before[] = {first, second};
  data.AddNewPlayableVehicles(before);
  // This reference is used again after the second merge, so that merge must keep the existing
  // record at its address and not build a new one.
  VehicleStatus& status = *data.GetVehicleStatus(200);
  status.unlocked = true;
  status.VisualDamage().SetDamage(1, 75);
  status.UnlockCustomPart(skins.paintJobs[2], true);  // 12
  status.UnlockCustomPart(skins.wheels[1], false);    // 31
  // The skin database drops paint job 12 and wheel 30; the garage now lists the vehicles the other way.
  skins.paintJobs.pop_back();
  skins.wheels.erase(skins.wheels.begin());
  // In the new order, vehicle 200 comes first. Records are matched by id, so it must get its own
  // record back and not the one of vehicle 100.
  GarageVehicle* after[] = {second, first};
  data.AddNewPlayableVehicles(after);
  EXPECT_EQ(data.AllPlayableVehicles().Count(), 2);
  EXPECT_EQ(second->Status(), &status);
  EXPECT_TRUE(status.unlocked);
  EXPECT_EQ(status.VisualDamage().GetBodyDamage(1), 75.f);
  EXPECT_EQ(status.VisualSkin().SavedPaintJobId(), 12);  // the skin record is not touched here
  // Paint jobs 10 and 12 were unlocked and 12 is gone. Of wheels 30 and 31 only 31 remains below:
  // a dropped default is removed like any other part.
  EXPECT_EQ(std::vector<int32_t>(status.UnlockedPaintJobIds().begin(), status.UnlockedPaintJobIds().end()),
            (std::vector<int32_t>{10}));
  EXPECT_EQ(std::vector<int32_t>(status.UnlockedWheelIds().begin(), status.UnlockedWheelIds().end()),
            (std::vector<int32_t>{31}));
  EXPECT_TRUE(data.GetVehicleStatus(100)->unlocked);  // owned once, owned still
}

TEST(GameData, UnlockingAPartSelectsItOnlyWhenAsked) {
  SaveTest::Catalogue c;
  GameData data;
  GarageVehicle* vehicles[] = {c.Vehicle(1, 0)};
  data.AddNewPlayableVehicles(vehicles);
  VehicleStatus& status = *data.GetVehicleStatus(1);
  status.UnlockCustomPart(&c.Part<CustomDecal>(21), false);
  EXPECT_EQ(status.VisualSkin().SavedDecal1Id(), 20);
  const CustomDecal& decal = c.Part<CustomDecal>(22);
  status.UnlockCustomPart(&decal, true);
  EXPECT_EQ(status.VisualSkin().SavedDecal1Id(), 22);
  EXPECT_EQ(status.VisualSkin().CurrentDecal1(), &decal);
  status.UnlockCustomPart(nullptr, true);
  // The three are the default 20 and the unlocked 21 and 22; the null part added nothing.
  EXPECT_EQ(status.UnlockedDecalIds().Count(), 3);
  // Writing an empty reference keeps the saved id.
  status.VisualSkin().SetCurrentDecal1(nullptr);
  EXPECT_EQ(status.VisualSkin().CurrentDecal1(), nullptr);
  EXPECT_EQ(status.VisualSkin().SavedDecal1Id(), 22);
}

TEST(GameData, ColoursMergeWithTheAuthoredGroups) {
  SaveTest::Catalogue c;
  GameData data;
  LogCapture log;
  const ReferenceColorGroup* all[] = {&c.body, &c.emission, &c.glass};
  data.AddNewReferenceColors(all);
  // Ids stay in the order they were merged and are not sorted: 6 comes after 7.
  EXPECT_EQ(std::vector<int32_t>(data.UnlockedColorIds().begin(), data.UnlockedColorIds().end()),
            (std::vector<int32_t>{1, 4, 7, 6}));
  data.AddColor(c.Color(3));
  data.AddColor(c.Color(2));
  // Two neighbouring ids that no group holds any more are both removed, each with its line.
  ReferenceColorGroup without;
  without.referenceColors = {&c.Color(1), &c.Color(2), &c.Color(3)};
  const ReferenceColorGroup* fewer[] = {&without};
  // The list is now 1, 4, 7, 6, 3, 2 and the group holds 1, 2 and 3, so 4, 7 and 6 go in one pass.
  // A loop that stepped past the element after each removal would leave 7 behind.
  data.AddNewReferenceColors(fewer);
  EXPECT_EQ(std::vector<int32_t>(data.UnlockedColorIds().begin(), data.UnlockedColorIds().end()),
            (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Removed Unused Color - 4", "Removed Unused Color - 7",
                                                   "Removed Unused Color - 6"}));
  // Listed in unlock order, not group order; other groups' ids add nothing.
  std::vector<const ReferenceColor*> colors{&c.Color(8)};
  // The vector starts with colour 8 in it, and the result must not contain it: the call replaces
  // the contents instead of appending.
  data.GetUnlockedColors(colors, c.body);
  EXPECT_EQ(colors, (std::vector<const ReferenceColor*>{&c.Color(1), &c.Color(3), &c.Color(2)}));
  EXPECT_TRUE(data.HasUnlockedColor(c.Color(3)));
  EXPECT_FALSE(data.HasUnlockedColor(c.Color(5)));
}

TEST(GameData, LevelRecordsFollowTheAuthoredLevels) {
  SaveTest::Catalogue c;
  GameData data;
  LogCapture log;
  std::vector<const Level*> levels;
  for (int id : {1, 2, 3, 4}) levels.push_back(c.NewLevel(id));
  data.AddNewLevelData(levels);
  // Index 2 is level 3. Its score shows below that the record itself moves to index 1 when level 2
  // is removed, and is not made anew.
  data.AllLevelData()[2]->TrySetRecordScore(900);
  std::vector<const Level*> kept = {levels[0], levels[2], levels[3]};
  data.AddNewLevelData(kept);
  ASSERT_EQ(data.AllLevelData().Count(), 3);
  EXPECT_EQ(data.AllLevelData()[0]->Id(), 1);
  EXPECT_EQ(data.AllLevelData()[1]->Id(), 3);
  EXPECT_EQ(data.AllLevelData()[1]->HighestScore(), 900);
  EXPECT_EQ(data.AllLevelData()[2]->Id(), 4);
  // The capture has run since before the first merge, so this also shows that adding records logs
  // nothing.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Removed Unused Level Data - 2"}));
  EXPECT_TRUE(data.HasLevel(*levels[3]));
  // The level object still exists, but its record was removed, and the answer depends on the
  // record.
  EXPECT_FALSE(data.HasLevel(*levels[1]));
  EXPECT_EQ(data.GetCurrentLevelData(), nullptr);  // current level 0 has no record
  data.SetCurrentLevelId(*levels[2]);
  EXPECT_EQ(data.GetCurrentLevelData(), data.AllLevelData()[1].get());
}

TEST(LevelData, RecordsOnlyStrictlyBetterResults) {
  LevelData record(7);
  // A new record starts at 0, and a result must be greater to count, so 0 sets nothing.
  EXPECT_FALSE(record.TrySetRecordScore(0));
  EXPECT_FALSE(record.TrySetRecordDistance(0));
  EXPECT_TRUE(record.TrySetRecordDistance(2.5f));
  EXPECT_FALSE(record.TrySetRecordDistance(2.5f));
  EXPECT_FALSE(record.TrySetRecordDistance(1.f));
  EXPECT_TRUE(record.TrySetRecordScore(10));
  // The refused 1.0 left the best distance as it was, and setting the score did not touch it.
  EXPECT_EQ(record.FarthestDistance(), 2.5f);
  EXPECT_EQ(record.HighestScore(), 10);
}

}  // namespace
}  // namespace Korvane::Data
