// The module manager: the two roads swapping and regenerating, the region they cover, and the
// search for the nearest usable junction or railway crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RoadTestKit.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/road/ModuleManager.h"

namespace Korvane {
namespace {

using RoadTest::Kit;

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Random::Seed(11);
  }
  ModuleManager& MakeManager(Kit& k) {
    k.Initialize();
    auto* m = world.CreateObject("level")->AddComponent<ModuleManager>();
    m->Initialize(&k.level);
    return *m;
  }
  World world;
};

// Every placed module of both roads, nearest first.
std::vector<Module*> Placed(const ModuleManager& manager) {
  std::vector<Module*> placed;
  auto collect = [&placed](auto* pool) {
    if (!pool) return;
    for (int i = 0; i < pool->PoolObjectCount; ++i)
      if ((*pool)[i] && (*pool)[i]->IsActive()) placed.push_back((*pool)[i]);
  };
  for (Road* r : {manager.ActiveRoad(), manager.NextRoad()}) {
    collect(r->MainPool());
    collect(r->JunctionPool());
    collect(r->RailwayPool());
    collect(r->MainStartCapPool());
    collect(r->MainEndCapPool());
  }
  std::sort(placed.begin(), placed.end(),
            [](Module* a, Module* b) { return a->Object().Position().z < b->Object().Position().z; });
  return placed;
}

TEST_F(Manager, BeginGeneratesBothRoadsEndToEndAndCoversThemWithTheWorldBounds) {
  Kit kit;
  Phase& phase = kit.AddPhase(1, 1, 0);
  ModuleManager& m = MakeManager(kit);
  m.BeginModuleGeneration(Vector3(0, 0, 5), &phase);
  EXPECT_EQ(m.NextRoad()->StartPosition(), m.ActiveRoad()->EndPosition());
  const float start = 5, end = m.NextRoad()->EndPosition().z;
  EXPECT_FLOAT_EQ(m.worldBounds.Min().z, start);
  EXPECT_FLOAT_EQ(m.worldBounds.Max().z, end);
  EXPECT_FLOAT_EQ(m.worldBounds.center.y, 3);
  EXPECT_FLOAT_EQ(m.worldBounds.Size().y, 8);
  EXPECT_FLOAT_EQ(m.worldBounds.Size().x, 22.5f);
  const Vector3 centre = m.GetActiveRoadCenterPosition();
  EXPECT_FLOAT_EQ(centre.z, (5 + m.ActiveRoad()->EndPosition().z) / 2);

  // The floor lies under both roads, 22.5 m wide with its top at height 0, on the floor layer.
  ASSERT_NE(m.worldRoadCollider, nullptr);
  EXPECT_EQ(m.worldRoadCollider->Object().Position(), Vector3(0, -0.5f, (start + end) / 2));
  EXPECT_EQ(m.worldRoadCollider->Size(), Vector3(22.5f, 1, end - start));
  EXPECT_EQ(m.worldRoadCollider->Object().Layer(), Physics::NameToLayer("Floor"));
  EXPECT_EQ(Physics::BroadphaseBounds().center, m.worldBounds.center);
  EXPECT_EQ(Physics::BroadphaseBounds().Size(), m.worldBounds.Size());
}

TEST_F(Manager, TheRoadLeftBehindIsRegeneratedAheadOnlyOnceItsEndPassesTheLine) {
  Kit kit;
  Phase& phase = kit.AddPhase(1, 0, 0);
  ModuleManager& m = MakeManager(kit);
  m.BeginModuleGeneration(Vector3(0), &phase);
  Road* first = m.ActiveRoad();
  Road* second = m.NextRoad();
  const float firstEnd = first->EndPosition().z;
  const float offset = 20;
  EXPECT_FALSE(m.UpdateRoadModuleGeneration(Vector3(-9, 0, firstEnd - offset - 0.01f), offset, &phase));
  EXPECT_EQ(m.ActiveRoad(), first);
  EXPECT_TRUE(m.UpdateRoadModuleGeneration(Vector3(-9, 0, firstEnd - offset), offset, &phase));
  EXPECT_EQ(m.ActiveRoad(), second);
  EXPECT_EQ(m.NextRoad(), first);
  EXPECT_EQ(first->StartPosition(), second->EndPosition());
  EXPECT_FLOAT_EQ(m.worldBounds.Min().z, second->StartPosition().z);
  EXPECT_FLOAT_EQ(m.worldBounds.Max().z, first->EndPosition().z);
  EXPECT_FLOAT_EQ(m.worldRoadCollider->Object().Position().z, m.worldBounds.center.z);
  EXPECT_FLOAT_EQ(m.worldRoadCollider->Size().z, m.worldBounds.Size().z);
}

// 10 km of road made by moving the despawn line as the run loop does, checked after every
// regeneration: the placed modules of both roads follow each other edge to edge from the start of
// the active road to the end of the next one, which stays ahead of the line.
TEST_F(Manager, TenKilometresOfRoadLeaveNoGapAndNoOverlap) {
  Kit kit;
  Phase& city = kit.AddPhase(2, 0.4f, 0.3f, {&kit.kindA, &kit.kindB});
  Phase& open = kit.AddPhase(1, 0.2f, 0.5f, {&kit.kindB});
  Phase& dense = kit.AddPhase(0, 0.5f, 0.5f);
  Phase* phases[] = {&city, &open, &dense};
  ModuleManager& m = MakeManager(kit);
  m.BeginModuleGeneration(Vector3(0), &city);

  const float behind = -20, offset = 150;
  int regenerations = 0, crossings = 0;
  float z = 0;
  while (z < 10000) {
    z += 0.5f;
    Phase* phase = phases[static_cast<int>(z / 700) % 3];
    if (!m.UpdateRoadModuleGeneration(Vector3(-9, 0, z + behind), offset, phase)) continue;
    ++regenerations;
    std::vector<Module*> placed = Placed(m);
    ASSERT_FALSE(placed.empty());
    EXPECT_FLOAT_EQ(placed.front()->Bounds().Min().z, m.ActiveRoad()->StartPosition().z);
    EXPECT_FLOAT_EQ(placed.back()->Bounds().Max().z, m.NextRoad()->EndPosition().z);
    for (size_t i = 1; i < placed.size(); ++i) {
      const float gap = placed[i]->Bounds().Min().z - placed[i - 1]->Bounds().Max().z;
      ASSERT_NEAR(gap, 0, 1e-3f) << "at z " << placed[i]->Object().Position().z;
    }
    // The road never falls behind the line it is regenerated against.
    EXPECT_GT(m.NextRoad()->EndPosition().z, z + behind + offset);
    for (const std::string& name : RoadTest::Sequence(*m.NextRoad())) crossings += name == "J" || name == "R";
  }
  EXPECT_GT(regenerations, 100);
  EXPECT_GT(crossings, 20);
}

// What stands directly before and after every crossing over a long generated run.
TEST_F(Manager, CrossingsAreAlwaysFramedByCapsOrOtherCrossings) {
  Kit kit;
  Phase& phase = kit.AddPhase(1, 0.5f, 0.5f, {&kit.kindA, &kit.kindB});
  ModuleManager& m = MakeManager(kit);
  m.BeginModuleGeneration(Vector3(0), &phase);
  std::vector<std::string> road;
  auto append = [&road](const Road& r) {
    for (const std::string& name : RoadTest::Sequence(r)) road.push_back(name);
  };
  append(*m.ActiveRoad());
  append(*m.NextRoad());
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(m.UpdateRoadModuleGeneration(m.ActiveRoad()->EndPosition(), 0, &phase));
    append(*m.NextRoad());
  }
  ASSERT_GT(road.size(), 900u);
  auto isCrossing = [](const std::string& s) { return s == "J" || s == "R"; };
  int crossings = 0;
  for (size_t i = 1; i + 1 < road.size(); ++i) {
    if (!isCrossing(road[i])) continue;
    ++crossings;
    // A stretch ends with its end cap before a crossing and begins with a start cap after one.
    EXPECT_TRUE(road[i - 1] == "EA" || road[i - 1] == "EB") << i << " before: " << road[i - 1];
    EXPECT_TRUE(road[i + 1] == "SA" || road[i + 1] == "SB") << i << " after: " << road[i + 1];
  }
  EXPECT_GT(crossings, 100);
  // Each stretch keeps one kind from its start cap to its end cap.
  char kind = 0;
  for (const std::string& s : road) {
    if (s == "SA" || s == "SB") {
      kind = s[1];
    } else if (s == "A" || s == "B" || s == "EA" || s == "EB") {
      EXPECT_EQ(s.back(), kind);
    }
  }
}

// Junctions placed by hand at these distances ahead of (or behind) the player at the origin.
struct Placement {
  int road;  // 0 active, 1 next
  float z;
  bool unusable = false;  // blocked junction, or a railway crossing with a train
};

class Search : public Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    kit.AddPhase(1, 0, 0);
    manager = &MakeManager(kit);
  }
  template <class T>
  std::vector<T*> Place(const std::vector<Placement>& placements, Pool<T>* (Road::*pool)() const) {
    std::vector<T*> placed;
    Road* roads[] = {manager->ActiveRoad(), manager->NextRoad()};
    for (const Placement& p : placements) {
      T* copy = nullptr;
      EXPECT_TRUE((roads[p.road]->*pool)()->TryGetInactiveFromPool(copy));
      copy->Spawn(Vector3(0, 0, p.z), Math::Identity());
      placed.push_back(copy);
    }
    return placed;
  }
  Kit kit;
  ModuleManager* manager = nullptr;
};

struct SearchCase {
  const char* what;
  std::vector<Placement> placements;
  int expected;  // index into the placements, -1 for none
};

const SearchCase SEARCH_CASES[] = {
    {"the nearer of two in range", {{0, 120}, {0, 80}}, 1},
    {"one too near is skipped even when alone", {{0, 40}}, -1},
    {"the range ends are included", {{0, 150}, {1, 50}}, 1},
    {"one behind the player is never taken", {{0, -80}}, -1},
    {"an unusable one is never taken", {{0, 80, true}, {0, 120}}, 1},
    {"the next road is searched when the active road has none beyond the range", {{0, 30}, {1, 100}}, 1},
    {"one beyond the range on the active road ends the search", {{0, 200}, {1, 100}}, -1},
    {"ties keep the active road's", {{1, 100}, {0, 100}}, 1},
    {"nothing placed", {}, -1},
};

TEST_F(Search, FindClosestJunctionTakesTheNearestUsableOneWithinRange) {
  for (const SearchCase& c : SEARCH_CASES) {
    SCOPED_TRACE(c.what);
    manager->ActiveRoad()->DespawnAllModules();
    manager->NextRoad()->DespawnAllModules();
    std::vector<Junction*> placed = Place<Junction>(c.placements, &Road::JunctionPool);
    for (size_t i = 0; i < placed.size(); ++i) placed[i]->Blocked = c.placements[i].unusable;
    Junction* found = manager->FindClosestJunction(Vector3(0), 50, 150);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : placed[static_cast<size_t>(c.expected)]);
  }
}

TEST_F(Search, FindClosestRailwaySkipsCrossingsWithATrain) {
  for (const SearchCase& c : SEARCH_CASES) {
    SCOPED_TRACE(c.what);
    manager->ActiveRoad()->DespawnAllModules();
    manager->NextRoad()->DespawnAllModules();
    std::vector<Railway*> placed = Place<Railway>(c.placements, &Road::RailwayPool);
    for (size_t i = 0; i < placed.size(); ++i) placed[i]->SetTrainInAnyLane(c.placements[i].unusable);
    Railway* found = manager->FindClosestRailway(Vector3(0), 50, 150);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : placed[static_cast<size_t>(c.expected)]);
  }
}

TEST_F(Search, DistanceIsStraightLineFromThePlayer) {
  std::vector<Junction*> placed = Place<Junction>({{0, 45}}, &Road::JunctionPool);
  // 45 m ahead but 9 m to the side: 45.9 m away, still too near; from farther back it is in range.
  EXPECT_EQ(manager->FindClosestJunction(Vector3(9, 0, 0), 50, 150), nullptr);
  EXPECT_EQ(manager->FindClosestJunction(Vector3(9, 0, -10), 50, 150), placed[0]);
}

}  // namespace
}  // namespace Korvane
