// Road modules: placing and parking, background objects, crossing lanes and their flows.
#include <gtest/gtest.h>

#include "RoadTestKit.h"
#include "engine/core/Random.h"
#include "game/road/ModuleObject.h"

namespace Korvane {
namespace {

// Drives single road modules by hand through parking, placing and lane setup, without the pools or
// roads that would normally hold them. Make builds a module with its lane count and bounds already
// set, and the tests then call Despawn before Spawn, since a new module counts as active and would
// ignore being placed. Lane positions follow from where the module stands, so UpdateLanes comes
// after Spawn wherever entry points are checked.
class Modules : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(3);
  }
  template <class T>
  T* Make(int laneCount = 1, float length = 30) {
    // Fields are set before the creation hook runs, as a template builder does.
    world.BeginConstruction();
    SceneObject* obj = world.CreateObject("module");
    T* m = obj->AddComponent<T>();
    m->laneCount = laneCount;
    // The box is relative to the object; Bounds() moves it along with the position.
    m->bounds = Bounds(Vector3(0, 0, 0), Vector3(22.5f, 1, length));
    world.EndConstruction();
    return m;
  }
  World world;
};

// Writes its name and the call into a shared journal after the base class has done its work, so
// the order across several objects can be compared. The journal pointer must be set before the
// first Spawn or Despawn, as it is used unchecked.
class Recorder : public ModuleObject {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void Spawn() override {
    ModuleObject::Spawn();
    journal->push_back(name + ".spawn");
  }
  void Despawn() override {
    ModuleObject::Despawn();
    journal->push_back(name + ".despawn");
  }
};

TEST_F(Modules, SpawnPlacesOnceAndDespawnParksWithTheBackgroundObjectsInOrder) {
  std::vector<std::string> journal;
  Main* m = Make<Main>();
  for (const char* name : {"lamp", "tree"}) {
    auto* r = world.CreateObject(name, &m->Object())->AddComponent<Recorder>();
    r->journal = &journal;
    r->name = name;
    m->backgroundObjects.push_back(r);
  }
  // The new module is active, so this first call already parks it at z -50 and puts the first two
  // entries in the journal.
  m->Despawn();
  EXPECT_FALSE(m->IsActive());
  EXPECT_FALSE(m->Enabled());
  EXPECT_EQ(m->Object().Position(), Vector3(0, 0, -50));
  m->Spawn(Vector3(0, 0, 80), Math::Identity());
  EXPECT_TRUE(m->IsActive());
  EXPECT_TRUE(m->Enabled());
  EXPECT_TRUE(m->backgroundObjects[1]->Enabled());
  // A second spawn without a despawn in between changes nothing.
  m->Spawn(Vector3(0, 0, 500), Math::Identity());
  EXPECT_EQ(m->Object().Position(), Vector3(0, 0, 80));
  m->Despawn();
  m->Despawn();
  EXPECT_FALSE(m->backgroundObjects[0]->Enabled());
  // Six entries for five calls on the module: the repeated Spawn and the repeated Despawn reached
  // no background object.
  EXPECT_EQ(journal, (std::vector<std::string>{"lamp.despawn", "tree.despawn", "lamp.spawn", "tree.spawn",
                                               "lamp.despawn", "tree.despawn"}));
}

TEST_F(Modules, BoundsFollowThePositionAndKeepTheAuthoredSize) {
  Main* m = Make<Main>(1, 40);
  m->bounds = Bounds(Vector3(0, 2, 1), Vector3(30, 4, 40));
  m->Despawn();
  m->Spawn(Vector3(3, 0, 100), Math::Identity());
  // The authored centre (0, 2, 1) plus the position (3, 0, 100).
  EXPECT_EQ(m->Bounds().center, Vector3(3, 2, 101));
  EXPECT_EQ(m->Bounds().Size(), Vector3(30, 4, 40));
}

TEST_F(Modules, CrossingLaneCentresLieAheadFirstAndCentredOnTheModule) {
  struct Case {
    int lanes;
    std::vector<float> offsets;  // z of lane 1, 2, ... relative to the module
  };
  const Case cases[] = {
      {1, {0}},
      {2, {2.25f, -2.25f}},
      {3, {4.5f, 0, -4.5f}},
      {4, {6.75f, 2.25f, -2.25f, -6.75f}},
      {5, {9, 4.5f, 0, -4.5f, -9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lanes << " lanes");
    Junction* j = Make<Junction>(c.lanes);
    j->Despawn();
    j->Spawn(Vector3(1, 0, 200), Math::Identity());
    ASSERT_EQ(j->Lanes().size(), c.offsets.size());
    for (int n = 1; n <= c.lanes; ++n) {
      EXPECT_EQ(j->Lanes()[static_cast<size_t>(n - 1)].Number(), n);
      EXPECT_TRUE(j->Lanes()[static_cast<size_t>(n - 1)].Crossing());
      const Vector3 centre = j->GetLaneSpawnCentre(n, -7);
      EXPECT_FLOAT_EQ(centre.z, 200 + c.offsets[static_cast<size_t>(n - 1)]);
      EXPECT_FLOAT_EQ(centre.x, 1 - 7);
      EXPECT_FLOAT_EQ(centre.y, 0);
    }
  }
}

// The count is clamped at both ends: 0 and -3 give one lane, 7 gives five.
TEST_F(Modules, ALaneCountOutsideOneToFiveStillGivesOneToFiveLanes) {
  for (auto [count, expected] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{7, 5}}) {
    Railway* r = Make<Railway>(count);
    EXPECT_EQ(static_cast<int>(r->Lanes().size()), expected) << count;
  }
}

// Junction lanes take the junction flows and railway lanes the railway flows; a Negative lane
// enters 60 m to the right (+x) and leaves 60 m to the left.
TEST_F(Modules, UpdateLanesSetsFlowsAndEntryPointsSixtyMetresAside) {
  // The railway flows are the opposite of the junction flows lane by lane, so a module reading the
  // wrong set fails at once.
  Phase phase;
  phase.flowJunctionLane1 = Flow::Negative;
  phase.flowJunctionLane2 = Flow::Positive;
  phase.flowJunctionLane3 = Flow::Negative;
  phase.flowRailwayLane1 = Flow::Positive;
  phase.flowRailwayLane2 = Flow::Negative;
  phase.flowRailwayLane3 = Flow::Positive;

  Junction* j = Make<Junction>(3);
  j->Despawn();
  j->Spawn(Vector3(0, 0, 100), Math::Identity());
  j->UpdateLanes(phase);
  // Held by reference across the later Despawn, Spawn and UpdateLanes, so the checks at z 700 read
  // the rebuilt lanes through it.
  const auto& jl = j->Lanes();
  EXPECT_EQ(jl[0].Flow(), Flow::Negative);
  EXPECT_EQ(jl[0].spawnPosition, Vector3(60, 0, 104.5f));
  EXPECT_EQ(jl[0].despawnPosition, Vector3(-60, 0, 104.5f));
  EXPECT_EQ(jl[1].Flow(), Flow::Positive);
  EXPECT_EQ(jl[1].spawnPosition, Vector3(-60, 0, 100));
  EXPECT_EQ(jl[1].despawnPosition, Vector3(60, 0, 100));
  EXPECT_EQ(jl[2].spawnPosition, Vector3(60, 0, 95.5f));
  // Positive on a crossing lane drives towards +x, a quarter turn from the +z of a main lane.
  EXPECT_EQ(jl[1].GetRotationByFlow(), Math::Euler(0, 90, 0));

  Railway* r = Make<Railway>(3);
  r->Despawn();
  r->Spawn(Vector3(0, 0, 300), Math::Identity());
  r->UpdateLanes(phase);
  EXPECT_EQ(r->Lanes()[0].Flow(), Flow::Positive);
  EXPECT_EQ(r->Lanes()[1].Flow(), Flow::Negative);
  EXPECT_EQ(r->Lanes()[1].spawnPosition, Vector3(60, 0, 300));

  // Placed again elsewhere, the lanes are rebuilt in place.
  j->Despawn();
  j->Spawn(Vector3(0, 0, 700), Math::Identity());
  j->UpdateLanes(phase);
  EXPECT_EQ(jl[1].spawnPosition, Vector3(-60, 0, 700));
  EXPECT_EQ(j->Lanes().size(), 3u);
}

TEST_F(Modules, RandomCrossingFlowsResolveToADirectionPerLane) {
  Phase phase;  // every flow Random by default
  Junction* j = Make<Junction>(5);
  int negatives = 0;
  for (int i = 0; i < 40; ++i) {
    j->UpdateLanes(phase);
    for (const Lane& lane : j->Lanes()) {
      ASSERT_NE(lane.Flow(), Flow::Random);
      negatives += lane.Flow() == Flow::Negative;
    }
  }
  // 40 rounds of 5 lanes make 200 directions, about 100 of them Negative; the limits only catch a
  // strong bias.
  EXPECT_GT(negatives, 40);
  EXPECT_LT(negatives, 160);
}

TEST_F(Modules, ADespawnedJunctionIsFreeForTrafficAgainWhenPlacedNext) {
  Junction* j = Make<Junction>(3);
  j->Despawn();
  j->Spawn(Vector3(0, 0, 100), Math::Identity());
  // All three marks are set while the junction is placed, and one round of parking and placing
  // must clear them. Otherwise a reused junction would carry the state of its former place.
  j->Blocked = true;
  j->IsChaseJunction = true;
  j->IsTrafficJunction = true;
  j->Despawn();
  j->Spawn(Vector3(0, 0, 400), Math::Identity());
  EXPECT_FALSE(j->Blocked);
  EXPECT_FALSE(j->IsChaseJunction);
  EXPECT_FALSE(j->IsTrafficJunction);
}

TEST_F(Modules, ARailwayForgetsItsTrainWhenPlaced) {
  Railway* r = Make<Railway>(2);
  // Set before parking, so a stale train would still be reported at the new place if the round did
  // not reset it.
  r->SetTrainInAnyLane(true);
  r->Despawn();
  r->Spawn(Vector3(0, 0, 100), Math::Identity());
  EXPECT_FALSE(r->TrainInAnyLane());
}

}  // namespace
}  // namespace Korvane
