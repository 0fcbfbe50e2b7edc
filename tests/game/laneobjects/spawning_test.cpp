// Lane-object placement on the modules of a new road and their removal behind the player: heights
// and fallbacks, lane flags, the most copies of a random record, fixed records, the last record of a
// module, junction rows, and the despawn lines.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "LaneTestKit.h"
#include "engine/core/AllocationCounter.h"
#include "game/level/Level.h"
#include "game/road/ModuleManager.h"
#include "tests/game/road/RoadTestKit.h"

namespace Korvane {
namespace {

using namespace LaneTest;

// Its y is 0, so an object's world height can be compared directly with the heights above the
// module.
const Vector3 MODULE{0, 0, 100};

// Runs single placement attempts against one module. The status and the last record are passed by
// reference and carry over from one attempt to the next, so a test that wants a fresh module must
// reset both, and one that studies their effect leaves them alone.
class Spawning : public LaneWorld {
 protected:
  void SetUp() override {
    LaneWorld::SetUp();
    manager = world->CreateObject("level")->AddComponent<ModuleManager>();
  }
  void TearDown() override {
    // Released here because members are otherwise destroyed only after the base fixture has torn
    // down.
    blockPool.reset();
    valuablePool.reset();
    abilityPool.reset();
    decalPool.reset();
    LaneWorld::TearDown();
  }
  // Clears all five flags before setting the listed ones, so a second call replaces the first
  // choice and does not add to it; derived tests rely on that to narrow the lanes set up by their
  // fixture. Numbers must be 1 to 5, since each one indexes the table at n - 1.
  template <class Info>
  static void Lanes(Info& info, std::initializer_list<int> numbers) {
    info.canSpawnInLane1 = info.canSpawnInLane2 = info.canSpawnInLane3 = info.canSpawnInLane4 =
        info.canSpawnInLane5 = false;
    for (int n : numbers) {
      bool* flags[] = {&info.canSpawnInLane1, &info.canSpawnInLane2, &info.canSpawnInLane3, &info.canSpawnInLane4,
                       &info.canSpawnInLane5};
      *flags[n - 1] = true;
    }
  }
  // T is named by the caller and Info is deduced from the vector, which is why callers spell out
  // the vector's type: a bare braced list gives the compiler nothing to deduce from. A record with
  // overridePoolSize set uses its own poolSize in place of size.
  template <class T, class Info>
  std::unique_ptr<Pool<T>> MakePool(std::vector<Info*> infos, int size = 15) {
    return std::make_unique<Pool<T>>(nullptr, size, infos);
  }
  // One attempt at chance 1 on the module at MODULE.
  template <class T, class Info>
  void Attempt(Pool<T>* pool, WeightedCollection<Info>& collection) {
    manager->LaneObjectSpawnCheckMain(MODULE, lanes, 1.f, pool, &collection, lastSpawned, status);
  }
  // Returns a separate list in pool order, so a caller may despawn objects while walking it. A
  // null pool gives an empty list.
  template <class T>
  static std::vector<T*> Active(Pool<T>* pool) {
    std::vector<T*> out;
    for (int i = 0; pool && i < pool->PoolObjectCount; ++i)
      if ((*pool)[i]->IsActive()) out.push_back((*pool)[i]);
    return out;
  }
  // Gives 0 for an object without a lane; real lanes are numbered from 1, so the two cannot be
  // confused.
  static int LaneOf(const LaneObject* o) { return o->Lane() ? o->Lane()->Number() : 0; }

  ModuleManager* manager = nullptr;
  // Tracks the low and the high place of each lane separately, by lane number: taking one leaves
  // the other free.
  LaneStatus status;
  // The record that placed last. An attempt that draws this same record again places nothing.
  const LaneObjectSpawnInfo* lastSpawned = nullptr;
  std::unique_ptr<Pool<LaneBlock>> blockPool;
  std::unique_ptr<Pool<ValuablePickup>> valuablePool;
  std::unique_ptr<Pool<AbilityPickup>> abilityPool;
  std::unique_ptr<Pool<LaneDecal>> decalPool;
};

// ---- the place of one record in one lane ----

struct PlaceCase {
  const char* name;
  SpawnLevel level;
  // Selects the kind of record: a valuable may take the other height, an ability may not.
  bool fallback;
  bool lowTaken, highTaken;
  bool laneBlocked;  // a car stands at the lane's spawn point
  bool placed;
  // Unused when placed is false, where the cases give 0.
  float height;      // above the module, when placed
};

class PlaceCases : public Spawning, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceCases, PreferredHeightThenTheOtherWhereAllowed) {
  const PlaceCase& c = GetParam();
  // Both records get the same level and offset, so the permission to fall back is the only
  // difference between them that the cases vary.
  ValuablePickupSpawnInfo withFallback;  // ground offset 0.6, falls back
  withFallback.groundLevelOffset = 0.6f;
  withFallback.spawnLevel = c.level;
  AbilityPickupSpawnInfo noFallback;
  noFallback.groundLevelOffset = 0.6f;
  noFallback.spawnLevel = c.level;
  // The cast gives both branches the common base type. The result is a reference to one of the two
  // records, not a copy.
  const LaneObjectSpawnInfo& info = c.fallback ? static_cast<const LaneObjectSpawnInfo&>(withFallback) : noFallback;
  Lane& lane = lanes[3];  // lane 4
  if (c.lowTaken) status.BlockLow(4);
  if (c.highTaken) status.BlockHigh(4);
  if (c.laneBlocked) {
    SceneObject* car = world->CreateObject("car");
    car->SetLayer(Layer("Vehicle"));
    // With the box centred on its object, the car reaches from 0 to 1 above the spawn point and
    // from 1 behind it to 3 ahead. That covers the ground place and stays well below the high one
    // at 3.5.
    car->SetPosition(lane.spawnPosition + Vector3(0, 0.5f, 1));
    car->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 4));
  }
  // Kept to show that a refused attempt claims nothing: both places of the lane must read as they
  // did before the call.
  const LaneStatus before = status;
  // Starts away from zero, so the zero expected after a failure proves that the call wrote it.
  Vector3 position(1, 2, 3);
  EXPECT_EQ(ModuleManager::TryGetMainLaneSpawnPosition(MODULE, info, lane, status, position), c.placed);
  if (!c.placed) {
    EXPECT_EQ(position, Vector3(0));
    EXPECT_EQ(status.LowClear(4), before.LowClear(4));
    EXPECT_EQ(status.HighClear(4), before.HighClear(4));
    return;
  }
  // The place is built from the module and the lane's x, not from the lane's own spawn point,
  // which serves only for the clearance check.
  EXPECT_EQ(position, MODULE + Vector3(LaneX(4), c.height, 0));
  const bool high = c.height == ModuleManager::HIGH_SPAWN_HEIGHT;
  EXPECT_FALSE(high ? status.HighClear(4) : status.LowClear(4)) << "the place it took is marked";
  // The neighbours on both sides stay free, so a claim is confined to its own lane.
  for (int n : {3, 5}) EXPECT_TRUE(status.LowClear(n) && status.HighClear(n)) << "lane " << n;
}

// A taken ground place and a lane that is not clear are treated differently. With the low place
// taken, a record that may fall back goes up to 3.5; with a car at the spawn point the ground
// record is refused outright, although the high place is free. The car does not matter to a record
// that wants the air, until that record has to fall back to the ground, where it is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceCases,
    ::testing::Values(PlaceCase{"ground", SpawnLevel::Ground, true, false, false, false, true, 0.6f},
                      PlaceCase{"ground_taken_falls_back_high", SpawnLevel::Ground, true, true, false, false, true, 3.5f},
                      PlaceCase{"ground_taken_no_fallback", SpawnLevel::Ground, false, true, false, false, false, 0},
                      PlaceCase{"ground_lane_not_clear", SpawnLevel::Ground, true, false, false, true, false, 0},
                      PlaceCase{"both_taken", SpawnLevel::Ground, true, true, true, false, false, 0},
                      PlaceCase{"air", SpawnLevel::Air, false, false, false, true, true, 3.5f},
                      PlaceCase{"air_taken_falls_back_to_ground", SpawnLevel::Air, true, false, true, false, true, 0.6f},
                      PlaceCase{"air_taken_ground_not_clear", SpawnLevel::Air, true, false, true, true, false, 0},
                      PlaceCase{"air_taken_ability_does_not_fall_back", SpawnLevel::Air, false, false, true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one attempt ----

TEST_F(Spawning, ANewBlockRecordTakesLaneOneOnTheGroundOnceWithoutRotation) {
  LaneBlockSpawnInfo info;
  info.templateObject = &block;
  info.useSpawnRotation = false;
  blockPool = MakePool<LaneBlock>(std::vector<LaneBlockSpawnInfo*>{&info});
  WeightedCollection<LaneBlockSpawnInfo> collection({&info});
  for (int i = 0; i < 20; ++i) {
    // Both are reset every round. Otherwise the first block would hold lane 1, and its record,
    // having placed last, would be refused from the second round on.
    status = LaneStatus();
    lastSpawned = nullptr;
    Attempt(blockPool.get(), collection);
  }
  // One per fresh module state: twenty in all, every one in lane 1 on the ground, unturned.
  auto placed = Active(blockPool.get());
  // Nothing is despawned between rounds, so the first fifteen attempts use up the pool and the
  // last five find no copy and place nothing.
  ASSERT_EQ(placed.size(), 15u) << "the pool of 15 ran out";
  for (LaneBlock* b : placed) {
    EXPECT_EQ(LaneOf(b), 1);
    EXPECT_EQ(b->Object().Position(), MODULE + Vector3(LaneX(1), 0, 0));
    EXPECT_EQ(b->Object().Rotation(), Quaternion(1, 0, 0, 0));
  }
}

TEST_F(Spawning, ARandomRecordPlacesUpToItsMostInDistinctAllowedLanes) {
  LaneBlockSpawnInfo info;
  info.templateObject = &block;
  info.maxRandomSpawn = 3;
  Lanes(info, {2, 3});
  // Four copies are more than the two allowed lanes can take, so here it is the lanes, not the
  // pool, that limit the result.
  blockPool = MakePool<LaneBlock>(std::vector<LaneBlockSpawnInfo*>{&info}, 4);
  WeightedCollection<LaneBlockSpawnInfo> collection({&info});
  std::set<size_t> counts;
  for (int round = 0; round < 60; ++round) {
    status = LaneStatus();
    lastSpawned = nullptr;
    Attempt(blockPool.get(), collection);
    auto placed = Active(blockPool.get());
    ASSERT_GE(placed.size(), 1u);
    ASSERT_LE(placed.size(), 2u) << "only two lanes are allowed";
    std::set<int> used;
    for (LaneBlock* b : placed) {
      EXPECT_TRUE(LaneOf(b) == 2 || LaneOf(b) == 3);
      EXPECT_TRUE(used.insert(LaneOf(b)).second) << "two blocks in lane " << LaneOf(b);
      // Hands the copy back, so that each round starts with a full pool and counts only its own
      // blocks.
      b->Despawn();
    }
    counts.insert(placed.size());
  }
  // A draw of 1 gives one block, and draws of 2 and 3 both give two, because the third finds no
  // allowed lane left. Sixty rounds make it very unlikely that either count is missed.
  EXPECT_EQ(counts, (std::set<size_t>{1, 2})) << "want is drawn from 1 to 3";
}

TEST_F(Spawning, TheRecordThatPlacedLastIsNotPlacedAgainButAnotherTakesTheLanesLeft) {
  LaneBlockSpawnInfo a, b;
  a.templateObject = &block;
  Lanes(a, {1, 2, 3});  // random, one at a time
  b.templateObject = &staticBlock;
  b.spawnOption = SpawnOption::Fixed;
  Lanes(b, {1, 2, 3});
  blockPool = MakePool<LaneBlock>(std::vector<LaneBlockSpawnInfo*>{&a, &b});
  // Tables of a single record leave the draw no choice, so the test decides which record each
  // attempt gets.
  WeightedCollection<LaneBlockSpawnInfo> onlyA({&a}), onlyB({&b});
  Attempt(blockPool.get(), onlyA);
  Attempt(blockPool.get(), onlyA);
  ASSERT_EQ(Active(blockPool.get()).size(), 1u) << "the second attempt drew the same record";
  EXPECT_EQ(lastSpawned, &a);
  // The earlier block holds one of lanes 1 to 3, whichever was drawn, so the fixed record finds
  // two of its three lanes free and fills both.
  Attempt(blockPool.get(), onlyB);
  std::map<const Template*, int> byTemplate;
  std::set<int> used;
  for (LaneBlock* x : Active(blockPool.get())) {
    ++byTemplate[x->Template()];
    used.insert(LaneOf(x));
  }
  EXPECT_EQ(byTemplate, (std::map<const Template*, int>{{&block, 1}, {&staticBlock, 2}}));
  EXPECT_EQ(used, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(lastSpawned, &b);
}

TEST_F(Spawning, AFixedValuableFillsEveryAllowedLaneGoingUpWhereABlockStands) {
  LaneBlockSpawnInfo blocks;
  blocks.templateObject = &block;
  blocks.spawnOption = SpawnOption::Fixed;
  Lanes(blocks, {2, 4});
  ValuablePickupSpawnInfo coins;
  coins.templateObject = &valuable;
  coins.spawnOption = SpawnOption::Fixed;
  coins.spawnLevel = SpawnLevel::Ground;
  coins.groundLevelOffset = 0.6f;
  Lanes(coins, {1, 2, 3, 4});
  blockPool = MakePool<LaneBlock>(std::vector<LaneBlockSpawnInfo*>{&blocks});
  valuablePool = MakePool<ValuablePickup>(std::vector<ValuablePickupSpawnInfo*>{&coins});
  WeightedCollection<LaneBlockSpawnInfo> blockTable({&blocks});
  WeightedCollection<ValuablePickupSpawnInfo> coinTable({&coins});
  // Blocks go first so that the ground of lanes 2 and 4 is already taken when the coins look for a
  // place; the other way round, the coins would have claimed the ground in all four lanes.
  Attempt(blockPool.get(), blockTable);
  Attempt(valuablePool.get(), coinTable);
  std::map<int, float> heights;
  for (ValuablePickup* v : Active(valuablePool.get())) heights[LaneOf(v)] = v->Object().Position().y;
  EXPECT_EQ(heights, (std::map<int, float>{{1, 0.6f}, {2, 3.5f}, {3, 0.6f}, {4, 3.5f}}));
  // A second record, of level Air: the high places of lanes 2 and 4 are taken and blocks hold the
  // ground below them, so it has no place there; elsewhere it goes up.
  ValuablePickupSpawnInfo air;
  air.templateObject = &valuable;
  air.spawnOption = SpawnOption::Fixed;
  Lanes(air, {1, 2, 3, 4, 5});
  WeightedCollection<ValuablePickupSpawnInfo> airTable({&air});
  // The three attempts share the last record but draw blocks, coins and air in turn, so no record
  // follows itself and none is refused for that reason.
  Attempt(valuablePool.get(), airTable);
  // Lanes 1 and 3 now hold two coins each, so a map keyed by lane would lose some. The first
  // record's four and this one's three make seven entries.
  std::multiset<std::pair<int, float>> all;
  for (ValuablePickup* v : Active(valuablePool.get())) all.insert({LaneOf(v), v->Object().Position().y});
  EXPECT_EQ(all, (std::multiset<std::pair<int, float>>{
                     {1, 0.6f}, {1, 3.5f}, {2, 3.5f}, {3, 0.6f}, {3, 3.5f}, {4, 3.5f}, {5, 3.5f}}));
}

TEST_F(Spawning, AnAbilityPickupNeverTakesAnotherHeight) {
  AbilityPickupSpawnInfo info;
  info.templateObject = &ability;
  info.spawnOption = SpawnOption::Fixed;
  Lanes(info, {1, 2});
  abilityPool = MakePool<AbilityPickup>(std::vector<AbilityPickupSpawnInfo*>{&info});
  WeightedCollection<AbilityPickupSpawnInfo> table({&info});
  // Only the high place of lane 1 is taken. Its ground is free, so a record able to fall back
  // would have used it; the ability skips the lane and goes on to lane 2.
  status.BlockHigh(1);
  Attempt(abilityPool.get(), table);
  auto placed = Active(abilityPool.get());
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(LaneOf(placed[0]), 2);
  EXPECT_FLOAT_EQ(placed[0]->Object().Position().y, 3.5f);
}

TEST_F(Spawning, AnExhaustedPoolEndsTheAttemptAndKeepsWhatItPlaced) {
  DecalSpawnInfo info;
  info.templateObject = &decal;
  info.spawnOption = SpawnOption::Fixed;
  Lanes(info, {1, 2, 3, 4, 5});
  // The record's own size of 2 wins over the 15 that MakePool passes by default.
  info.overridePoolSize = true;
  info.poolSize = 2;
  decalPool = MakePool<LaneDecal>(std::vector<DecalSpawnInfo*>{&info});
  WeightedCollection<DecalSpawnInfo> table({&info});
  Attempt(decalPool.get(), table);
  auto placed = Active(decalPool.get());
  ASSERT_EQ(placed.size(), 2u);
  // A fixed record works upwards from lane 1, so the two copies end up in the first two lanes.
  EXPECT_EQ(LaneOf(placed[0]), 1);
  EXPECT_EQ(LaneOf(placed[1]), 2);
  EXPECT_FLOAT_EQ(placed[0]->Object().Position().y, 0.025f);
  // Lane 3's place was claimed before the pool turned out empty.
  EXPECT_FALSE(status.LowClear(3));
  // Lane 4 was never tried: the attempt ended at lane 3 and did not go on claiming places it could
  // not fill.
  EXPECT_TRUE(status.LowClear(4));
}

TEST_F(Spawning, ARandomRecordStopsAtTheFirstLaneItFindsNoCopyFor) {
  DecalSpawnInfo info;
  info.templateObject = &decal;
  info.maxRandomSpawn = 5;
  Lanes(info, {1, 2, 3, 4, 5});
  info.overridePoolSize = true;
  info.poolSize = 2;
  decalPool = MakePool<LaneDecal>(std::vector<DecalSpawnInfo*>{&info});
  WeightedCollection<DecalSpawnInfo> table({&info});
  std::set<int> claims;
  for (int round = 0; round < 40; ++round) {
    status = LaneStatus();
    lastSpawned = nullptr;
    // Both copies must be back in the pool before the attempt, or an earlier round would decide
    // how many this one can place.
    for (LaneDecal* d : Active(decalPool.get())) d->Despawn();
    Attempt(decalPool.get(), table);
    const size_t placed = Active(decalPool.get()).size();
    int claimed = 0;
    // Counts claimed places and not decals, because a claim stays even when the pool has no copy
    // to put there.
    for (int n = 1; n <= 5; ++n) claimed += status.LowClear(n) ? 0 : 1;
    if (placed < 2) continue;  // want was drawn below the pool's size
    claims.insert(claimed);
  }
  // Two wanted: two lanes claimed. More wanted: two placed, the third lane claimed, and the attempt ended.
  EXPECT_EQ(claims, (std::set<int>{2, 3}));
}

TEST_F(Spawning, AFailedChanceOrAnEmptyTableDrawsNothing) {
  LaneBlockSpawnInfo info;
  info.templateObject = &block;
  blockPool = MakePool<LaneBlock>(std::vector<LaneBlockSpawnInfo*>{&info});
  WeightedCollection<LaneBlockSpawnInfo> table({&info}), empty;
  manager->LaneObjectSpawnCheckMain(MODULE, lanes, 0.f, blockPool.get(), &table, lastSpawned, status);
  manager->LaneObjectSpawnCheckMain(MODULE, lanes, 1.f, blockPool.get(), &empty, lastSpawned, status);
  // The cast is needed because a bare nullptr carries no type from which the template could deduce
  // the pool's element.
  manager->LaneObjectSpawnCheckMain(MODULE, lanes, 1.f, static_cast<Pool<LaneBlock>*>(nullptr), &table, lastSpawned,
                                    status);
  EXPECT_TRUE(Active(blockPool.get()).empty());
  // An attempt that places nothing leaves the last record alone, so it cannot bar a later one.
  EXPECT_EQ(lastSpawned, nullptr);
}

// ---- whole roads ----

// The road kit's modules, a level listing one record of each lane-object kind, and a module manager
// that places them.
class RoadPass : public Spawning {
 protected:
  void SetUp() override {
    Spawning::SetUp();
    blocks.templateObject = &block;
    blocks.maxRandomSpawn = 3;
    Lanes(blocks, {1, 2, 3, 4, 5});
    coins.templateObject = &valuable;
    coins.spawnOption = SpawnOption::Fixed;
    Lanes(coins, {1, 2, 3, 4, 5});
    coins.spawnLevel = SpawnLevel::Ground;
    coins.groundLevelOffset = 0.6f;
    marks.templateObject = &decal;
    marks.maxRandomSpawn = 5;
    Lanes(marks, {1, 2, 3, 4, 5});
    powers.templateObject = &ability;
    Lanes(powers, {3});
    Level& l = kit.level;
    // The level holds pointers to the fixture's records, so a test can still change a record after
    // SetUp, as long as it does so before Start.
    l.laneBlocks = {&blocks};
    l.valuables = {&coins};
    l.laneDecals = {&marks};
    l.abilities = {&powers};
    // Every chance is 1, so a module that carries nothing was passed over by a rule and not by
    // luck.
    l.laneBlockSpawnChance = l.valuableSpawnChance = l.decalSpawnChance = l.abilitySpawnChance = 1;
  }
  // Call once, after all changes to the level and its records: the manager's pools are made from
  // them here, and a pool size set later would come too late. The level has to be complete before
  // the manager is initialised with it, and the manager before it generates modules.
  void Start(int spacing, float junctionChance) {
    phase = &kit.AddPhase(spacing, junctionChance, 0);
    kit.Initialize();
    manager->Initialize(&kit.level);
    manager->BeginModuleGeneration(Vector3(0), phase);
  }
  // Objects of every pool by the module they stand on, for the next road's modules.
  std::vector<LaneObject*> AllActive() const {
    std::vector<LaneObject*> out;
    // Generic because the four pools hold different types. A kind the level lacks has a null pool
    // and adds nothing.
    auto add = [&out](auto* pool) {
      for (int i = 0; pool && i < pool->PoolObjectCount; ++i)
        if ((*pool)[i]->IsActive()) out.push_back((*pool)[i]);
    };
    add(manager->LaneBlockPool());
    add(manager->ValuablePickupPool());
    add(manager->AbilityPickupPool());
    add(manager->LaneDecalPool());
    return out;
  }

  RoadTest::Kit kit;
  Phase* phase = nullptr;
  LaneBlockSpawnInfo blocks;
  ValuablePickupSpawnInfo coins;
  DecalSpawnInfo marks;
  AbilityPickupSpawnInfo powers;
};

TEST_F(RoadPass, CapsAndMainPiecesCarryLaneObjectsAndNoTwoGroundObjectsShareALane) {
  Start(1, 0.5f);
  int raised = 0;
  manager->RoadLaneObjectsSpawned = [&] { ++raised; };
  std::set<float> moduleZ;
  int passes = 0, crossings = 0;
  for (int r = 0; r < 12; ++r) {
    // Clears the previous round's objects, so the checks below see only what this pass placed.
    manager->DespawnAllLaneObjects();
    manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
    ++passes;
    Road& road = *manager->NextRoad();
    std::map<float, std::string> kinds;  // module z -> kind
    auto note = [&kinds](auto* pool, const char* kind) {
      // Keyed by the exact float z. The lookup further down works because lane objects take their
      // z unchanged from the module they stand on.
      for (int i = 0; pool && i < pool->PoolObjectCount; ++i)
        if ((*pool)[i]->IsActive()) kinds[(*pool)[i]->Object().Position().z] = kind;
    };
    note(road.MainStartCapPool(), "cap");
    note(road.MainEndCapPool(), "cap");
    note(road.MainPool(), "main");
    note(road.JunctionPool(), "crossing");
    note(road.RailwayPool(), "crossing");
    std::map<std::tuple<float, int, bool>, int> places;  // (module z, lane, high) -> objects
    std::set<float> carrying;
    for (LaneObject* o : AllActive()) {
      const Vector3 p = o->Object().Position();
      if (o->Lane() && o->Lane()->Crossing()) continue;  // junction rows
      ASSERT_TRUE(kinds.count(p.z)) << "an object off every module's centre at z " << p.z;
      EXPECT_NE(kinds[p.z], "crossing");
      EXPECT_FLOAT_EQ(p.x, LaneX(LaneOf(o)));
      carrying.insert(p.z);
      // Anything above 3 counts as high, which separates the high places at 3.5 from coins at 0.6
      // and from blocks and decals near the ground.
      ++places[{p.z, LaneOf(o), p.y > 3.f}];
    }
    for (const auto& [key, n] : places) EXPECT_EQ(n, 1) << "lane " << std::get<1>(key) << " at z " << std::get<0>(key);
    for (const auto& [z, kind] : kinds) {
      if (kind == "crossing") ++crossings;
      else EXPECT_TRUE(carrying.count(z)) << kind << " at z " << z << " carries nothing";
    }
    // A position 1 past the active road's end makes the manager move on, so that each round checks
    // a new road.
    manager->UpdateRoadModuleGeneration(Vector3(0, 0, manager->ActiveRoad()->EndPosition().z + 1), 0, phase);
  }
  EXPECT_EQ(raised, passes);
  // Without a crossing in the run, the check that crossings carry nothing would have been met by
  // never being tested.
  EXPECT_GT(crossings, 0) << "the run met no crossing to check";
}

TEST_F(RoadPass, DecalsNeverLieWhereABlockStands) {
  blocks.spawnOption = SpawnOption::Fixed;
  Lanes(blocks, {2, 4});
  coins.spawnLevel = SpawnLevel::Air;  // up in the air, leaving the ground to blocks and decals
  Start(1, 0);
  manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
  std::set<std::pair<float, int>> blocked;
  for (int i = 0; i < manager->LaneBlockPool()->PoolObjectCount; ++i) {
    LaneBlock* b = (*manager->LaneBlockPool())[i];
    if (b->IsActive()) blocked.insert({b->Object().Position().z, LaneOf(b)});
  }
  // This and the decal count below keep the test from passing on an empty road.
  ASSERT_FALSE(blocked.empty());
  int decals = 0;
  for (int i = 0; i < manager->LaneDecalPool()->PoolObjectCount; ++i) {
    LaneDecal* d = (*manager->LaneDecalPool())[i];
    if (!d->IsActive()) continue;
    ++decals;
    EXPECT_FALSE(blocked.count({d->Object().Position().z, LaneOf(d)})) << "decal in blocked lane " << LaneOf(d);
  }
  EXPECT_GT(decals, 0);
}

TEST_F(RoadPass, ABlockedJunctionGetsARowOfBlocksOnEachSide) {
  // Blocking is certain and so is the junction, which Start asks for below with a chance of 1.
  kit.junctionInfo.blockChance = 1;
  // The record asks for no turn of its own, so the 90 degrees found below come from the placing of
  // the row.
  blocks.useSpawnRotation = false;
  Start(0, 1);
  manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
  Pool<Junction>* junctions = manager->NextRoad()->JunctionPool();
  Junction* j = nullptr;  // the first one placed: the pool has blocks enough for its two rows
  for (int i = 0; i < junctions->PoolObjectCount && !j; ++i)
    if ((*junctions)[i]->IsActive()) j = (*junctions)[i];
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(j->Blocked);
  // Compares addresses: a block of a junction row points at one of the junction's own lanes, so
  // blocks on the main road and at other junctions are left out.
  auto ofJunction = [j](const Lane* l) {
    for (const Lane& own : j->Lanes())
      if (&own == l) return true;
    return false;
  };
  std::multiset<std::pair<float, float>> rows;  // (x, z)
  for (int i = 0; i < manager->LaneBlockPool()->PoolObjectCount; ++i) {
    LaneBlock* b = (*manager->LaneBlockPool())[i];
    if (!b->IsActive() || !ofJunction(b->Lane())) continue;
    EXPECT_FLOAT_EQ(b->Object().Position().z, b->Lane()->spawnPosition.z);
    EXPECT_NEAR(Math::EulerAngles(b->Object().Rotation()).y, 90.f, 1e-3f);
    rows.insert({b->Object().Position().x, b->Object().Position().z});
  }
  // Each lane of the junction expects two blocks at its own z, one at x 18 and one at -18, so
  // three lanes give six. A multiset also exposes two blocks in the same place.
  std::multiset<std::pair<float, float>> expected;
  for (const Lane& l : j->Lanes())
    for (float x : {18.f, -18.f}) expected.insert({x, l.spawnPosition.z});
  EXPECT_EQ(rows, expected);
}

TEST_F(RoadPass, AJunctionWhoseSecondRowFindsNoBlocksIsStillBlocked) {
  kit.junctionInfo.blockChance = 1;
  blocks.overridePoolSize = true;
  blocks.poolSize = 3;  // one row of a 3-lane junction, and no more
  Start(0, 1);
  manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
  int left = 0, right = 0;
  for (int i = 0; i < manager->LaneBlockPool()->PoolObjectCount; ++i) {
    LaneBlock* b = (*manager->LaneBlockPool())[i];
    // The row on the positive x side is filled first and takes all three blocks, so the other side
    // is the one left empty.
    if (b->IsActive()) (b->Object().Position().x > 0 ? right : left)++;
  }
  EXPECT_EQ(right, 3);
  EXPECT_EQ(left, 0);
  Pool<Junction>* junctions = manager->NextRoad()->JunctionPool();
  for (int i = 0; i < junctions->PoolObjectCount; ++i)
    if ((*junctions)[i]->IsActive()) {
      EXPECT_TRUE((*junctions)[i]->Blocked);
    }
}

TEST_F(RoadPass, ALevelWithoutAKindHasNoPoolForIt) {
  // Two ways for a kind to be absent, an empty list and a chance of 0; both must leave its pool
  // null.
  kit.level.abilities.clear();
  kit.level.decalSpawnChance = 0;
  Start(1, 0);
  EXPECT_EQ(manager->AbilityPickupPool(), nullptr);
  EXPECT_EQ(manager->LaneDecalPool(), nullptr);
  ASSERT_NE(manager->LaneBlockPool(), nullptr);
  EXPECT_EQ(manager->LaneBlockPool()->PoolObjectCount, ModuleManager::LANE_OBJECT_POOL_SIZE);
  // Placing, checking and clearing must each step over the null pools. The line at z 1e6 lies
  // beyond the whole road, so the check in between looks at every kind.
  manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
  manager->DespawnLaneObjectsCheck(Vector3(0, 0, 1e6f));
  manager->DespawnAllLaneObjects();
  EXPECT_TRUE(AllActive().empty());
}

// Placement runs once per road and the despawn check every fourth frame: neither may allocate.
TEST_F(RoadPass, PlacementAndDespawningAllocateNothingOnceWarm) {
  kit.junctionInfo.blockChance = 0.5f;
  Start(1, 0.3f);
  // One step of play in order: move on to the next road, remove what lies behind the active road's
  // start, place on the road after it, then run a frame. Removing first returns copies to the
  // pools for the placing that follows.
  auto pass = [&] {
    manager->UpdateRoadModuleGeneration(Vector3(0, 0, manager->ActiveRoad()->EndPosition().z + 1), 0, phase);
    manager->DespawnLaneObjectsCheck(Vector3(0, 0, manager->ActiveRoad()->StartPosition().z));
    manager->NextRoadLaneObjectSpawnCheck(lanes, &kit.level);
    Frame();
  };
  // Buffers that grow on first use reach their size during these rounds, so that the second twenty
  // measure steady running only.
  for (int i = 0; i < 20; ++i) pass();
  const long long before = AllocationCounter::Count();
  for (int i = 0; i < 20; ++i) pass();
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  // Guards against a count of zero reached by placing nothing.
  EXPECT_FALSE(AllActive().empty()) << "the passes placed something";
}

// ---- despawning ----

struct DespawnCase {
  const char* name;
  Vector3 position;
  bool despawned;
};

class DespawnLines : public RoadPass, public ::testing::WithParamInterface<DespawnCase> {};

TEST_P(DespawnLines, BehindTheLineOrFallenBelowTheRoad) {
  const DespawnCase& c = GetParam();
  Start(1, 0);
  const Vector3 line(LaneX(1), 0, 50);  // lane 1's despawn point
  // Takes any of the four kinds through their base class, since one line and one fall limit apply
  // to them all. The template's name in the message tells which kind failed.
  auto check = [&](LaneObject* o) {
    o->Spawn(c.position, Quaternion(1, 0, 0, 0));
    if (RigidBody* body = o->Object().GetComponent<RigidBody>()) body->SetKinematic(true);  // hold it there
    manager->DespawnLaneObjectsCheck(line);
    EXPECT_EQ(!o->IsActive(), c.despawned) << o->Template()->Name();
    if (!o->IsActive()) {
      // A despawned object also goes back to the parking place; being inactive is not enough.
      EXPECT_EQ(o->Object().Position(), POOL_PARK_POSITION);
    }
  };
  check((*manager->LaneBlockPool())[0]);
  check((*manager->ValuablePickupPool())[0]);
  check((*manager->AbilityPickupPool())[0]);
  check((*manager->LaneDecalPool())[0]);
}

// The line is at z 50 and the comparison is strict: 50 stays and 49.9 goes. The last two cases
// stand at z 200, far ahead of the line, so height alone decides them: -9.5 stays and -10.5 goes.
INSTANTIATE_TEST_SUITE_P(Cases, DespawnLines,
                         ::testing::Values(DespawnCase{"ahead", {0, 0, 120}, false},
                                           DespawnCase{"on_the_line", {0, 0, 50}, false},
                                           DespawnCase{"just_behind", {0, 0, 49.9f}, true},
                                           DespawnCase{"fallen_ahead", {0, -10.5f, 200}, true},
                                           DespawnCase{"falling_not_yet", {0, -9.5f, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadPass, AKnockedBlockThatFallsOffTheRoadIsTakenAwayAheadOfThePlayer) {
  Start(1, 0);
  LaneBlock* b = (*manager->LaneBlockPool())[0];
  b->Spawn(Vector3(11.f, 0, 150), Quaternion(1, 0, 0, 0));
  b->Rigidbody()->SetVelocity(Vector3(8, 0, 0));  // off the floor's edge
  // The line is 150 behind the block, so only the fall can remove it.
  const Vector3 line(LaneX(1), 0, 0);
  ASSERT_TRUE(RunUntil([&] {
    // The check runs inside the condition, so the block is looked at again as it falls and the
    // wait ends once it has been taken away.
    manager->DespawnLaneObjectsCheck(line);
    return !b->IsActive();
  }, 300));
  EXPECT_EQ(b->Object().Position(), POOL_PARK_POSITION);
}

}  // namespace
}  // namespace Korvane
