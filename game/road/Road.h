// A road: three consecutive module slots and the pools its modules come from. The module manager
// keeps two and regenerates the one left behind in front of the other; between generations a road
// holds the open stretch of main road and any crossing that must open the next road.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "game/core/Pool.h"
#include "game/level/SpawnInfo.h"
#include "game/road/Junction.h"
#include "game/road/Main.h"
#include "game/road/MainCap.h"
#include "game/road/Railway.h"

namespace Korvane {

class Level;
class Phase;

class Road {
 public:
  static constexpr int MODULES_PER_ROAD = 3;
  static constexpr int COPIES_PER_TEMPLATE = 3;

  // Builds the pools of every module kind the level's phases can place; copies go to the scene root.
  explicit Road(Level& level);
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // Places the three slots starting at `position`, continuing the state of `previousRoad` if any.
  void Generate(const Vector3& position, const Phase& phase, const Road* previousRoad);

  void SpawnMain(Korvane::MainSpawnInfo* info);
  void SpawnStartCap(Korvane::MainSpawnInfo* info);
  void SpawnEndCap(Korvane::MainSpawnInfo* info);
  void SpawnJunction(Korvane::JunctionSpawnInfo* info, const Phase& phase);
  void SpawnRailway(Korvane::RailwaySpawnInfo* info, const Phase& phase);

  // Where a module goes next: edge to edge with the module placed last.
  Vector3 GetModulePosition(const Module& module) const;
  bool LastModuleCrossing() const;
  // The box around the first and last module; a road that placed nothing gives an empty box at its start.
  Bounds GetRoadBounds() const;
  void DespawnAllModules();

  Vector3 StartPosition() const { return startPosition_; }
  Vector3 EndPosition() const { return endPosition_; }
  Pool<Main>* MainPool() const { return mainPool_.get(); }
  Pool<Junction>* JunctionPool() const { return junctionPool_.get(); }
  Pool<Railway>* RailwayPool() const { return railwayPool_.get(); }
  Pool<MainCap>* MainStartCapPool() const { return mainStartCapPool_.get(); }
  Pool<MainCap>* MainEndCapPool() const { return mainEndCapPool_.get(); }
  Module* StartModule() const { return startModule_; }
  Module* EndModule() const { return endModule_; }
  bool BeganMainSpawning() const { return beganMainSpawning; }

  Vector3 lastModulePosition{0};  // position of the module placed last (the start before the first)
  float lastModuleSize = 0;       // z size of the module placed last
  Korvane::JunctionSpawnInfo* forceJunction = nullptr;  // must take the next slot
  Korvane::RailwaySpawnInfo* forceRailway = nullptr;    // must take the next slot
  Korvane::MainSpawnInfo* currentMainInfo = nullptr;    // kind of the open main stretch

 private:
  void PlaceMainPiece(const Phase& phase);
  void Place(Module& module);
  template <class T>
  static void DespawnAll(Pool<T>* pool);

  Vector3 startPosition_{0};
  Vector3 endPosition_{0};
  std::unique_ptr<Pool<Main>> mainPool_;
  std::unique_ptr<Pool<Junction>> junctionPool_;
  std::unique_ptr<Pool<Railway>> railwayPool_;
  std::unique_ptr<Pool<MainCap>> mainStartCapPool_;
  std::unique_ptr<Pool<MainCap>> mainEndCapPool_;
  Module* startModule_ = nullptr;
  Module* endModule_ = nullptr;
  bool beganMainSpawning = false;
};

}  // namespace Korvane
