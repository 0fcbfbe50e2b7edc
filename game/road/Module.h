// One piece of road placed in the world: a main piece, a cap of a main stretch, a junction or a
// railway crossing. Modules are pooled copies of authored templates and are never rotated.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/Pool.h"
#include "game/road/Lane.h"
#include "game/road/MainLanes.h"
#include "game/road/ModuleObject.h"

namespace Korvane {

class Module : public Component, public IPoolObject {
 public:
  static constexpr int MAX_LANES = 5;
  static constexpr float LANE_SPACING = MainLanes::SPACING;  // crossing lanes are as wide as the main ones

  int laneCount = 1;                              // lanes of a crossing module, 1..5 used
  Korvane::Bounds bounds;                         // extent in the module's own frame
  std::vector<ModuleObject*> backgroundObjects;   // spawned and despawned with the module

  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  // A module that is already placed stays where it is.
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;

  int LaneCount() const { return laneCount; }
  // The box in world space: modules are never rotated, so the size is the authored one.
  Korvane::Bounds Bounds() const;
  // Centre of crossing lane laneNumber, `offset` metres along x from the module's position. Lane 1
  // lies farthest ahead; the lanes are centred on the module, 4.5 m apart.
  Vector3 GetLaneSpawnCentre(int laneNumber, float offset) const;
  // Appends lane 1, then lanes 2.. up to laneCount (never more than 5), all of flow Positive.
  void CreateLanes(std::vector<Lane>& lanes, bool isCrossing) const;
  void SpawnModuleObjects();
  void DespawnModuleObjects();

 private:
  const Korvane::Template* template_ = nullptr;
  bool isActive_ = true;
};

}  // namespace Korvane
