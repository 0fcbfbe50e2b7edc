// Small module templates and a level that names them, for the road generation tests.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/level/Level.h"
#include "game/level/Phase.h"
#include "game/road/Junction.h"
#include "game/road/Main.h"
#include "game/road/MainCap.h"
#include "game/road/Railway.h"
#include "game/road/Road.h"

namespace Korvane::RoadTest {

// Every kind gets its own length, so a module placed with the wrong size shows as a gap or overlap.
constexpr float MAIN_LENGTH = 40, START_LENGTH = 10, END_LENGTH = 12, JUNCTION_LENGTH = 30, RAILWAY_LENGTH = 20;

template <class T>
Template MakeTemplate(const std::string& name, float length, int laneCount = 1) {
  return Template(name, [length, laneCount](SceneObject& root) {
    T* m = root.AddComponent<T>();
    m->bounds = Bounds(Vector3(0, 0, 0), Vector3(22.5f, 1.f, length));
    m->laneCount = laneCount;
  });
}

// Two main kinds (A, B) with their caps, a 3-lane junction and a railway crossing.
struct Kit {
  Template mainA = MakeTemplate<Main>("A", MAIN_LENGTH);
  Template startA = MakeTemplate<MainCap>("SA", START_LENGTH);
  Template endA = MakeTemplate<MainCap>("EA", END_LENGTH);
  Template mainB = MakeTemplate<Main>("B", MAIN_LENGTH);
  Template startB = MakeTemplate<MainCap>("SB", START_LENGTH);
  Template endB = MakeTemplate<MainCap>("EB", END_LENGTH);
  Template junction = MakeTemplate<Junction>("J", JUNCTION_LENGTH, 3);
  Template railway = MakeTemplate<Railway>("R", RAILWAY_LENGTH, 2);

  MainSpawnInfo kindA, kindB;
  JunctionSpawnInfo junctionInfo;
  RailwaySpawnInfo railwayInfo;
  std::vector<std::unique_ptr<Phase>> phases;
  Level level;

  Kit() {
    kindA.templateObject = &mainA;
    kindA.startModuleCap = &startA;
    kindA.endModuleCap = &endA;
    kindB.templateObject = &mainB;
    kindB.startModuleCap = &startB;
    kindB.endModuleCap = &endB;
    junctionInfo.templateObject = &junction;
    railwayInfo.templateObject = &railway;
  }

  // A phase with main kind A (or the given kinds), the junction and the railway crossing listed.
  Phase& AddPhase(int spacing, float junctionChance, float railwayChance, std::vector<MainSpawnInfo*> kinds = {}) {
    auto p = std::make_unique<Phase>();
    p->minCrossingSpacing = spacing;
    p->junctionSpawnChance = junctionChance;
    p->railwaySpawnChance = railwayChance;
    p->mainModules = kinds.empty() ? std::vector<MainSpawnInfo*>{&kindA} : kinds;
    p->junctionModules = {&junctionInfo};
    p->railwayModules = {&railwayInfo};
    phases.push_back(std::move(p));
    level.phases.push_back(phases.back().get());
    return *phases.back();
  }

  void Initialize() { level.Initialize(); }
};

// The templates of the road's placed modules, nearest first.
inline std::vector<std::string> Sequence(const Road& road) {
  std::vector<Module*> placed;
  auto collect = [&placed](auto* pool) {
    if (!pool) return;
    for (int i = 0; i < pool->PoolObjectCount; ++i)
      if ((*pool)[i] && (*pool)[i]->IsActive()) placed.push_back((*pool)[i]);
  };
  collect(road.MainPool());
  collect(road.JunctionPool());
  collect(road.RailwayPool());
  collect(road.MainStartCapPool());
  collect(road.MainEndCapPool());
  std::sort(placed.begin(), placed.end(),
            [](Module* a, Module* b) { return a->Object().Position().z < b->Object().Position().z; });
  std::vector<std::string> names;
  for (Module* m : placed) names.push_back(m->Template()->Name());
  return names;
}

}  // namespace Korvane::RoadTest
