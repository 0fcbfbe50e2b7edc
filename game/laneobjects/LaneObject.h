// Whatever the road generation places in the lanes of a module: painted decals, lane blocks and
// pickups. Pooled like vehicles: placed by Spawn, parked out of sight by Despawn.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/Pool.h"

namespace Korvane {

class GroundedFollow;
class Lane;
class Renderer;

class LaneObject : public Component, public IPoolObject {
 public:
  Event<> OnLaneObjectSpawnEvent;    // end of a spawn that took the object out of its pool
  Event<> OnLaneObjectDespawnEvent;  // end of a despawn that put it back
  GroundedFollow* groundedFollow = nullptr;  // authored, optional: ground shadow, on while spawned

  // The lane it was placed in, set by the road generation.
  Korvane::Lane* Lane() const { return lane_; }
  void SetLane(Korvane::Lane* lane) { lane_ = lane; }

  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  // An object already out stays where it is; one already parked is not parked again.
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;

  Korvane::Renderer* Renderer() const { return renderer; }

  void OnCreate() override;

 protected:
  Korvane::Renderer* renderer = nullptr;  // the object's own, if it has one, found at creation

 private:
  const Korvane::Template* template_ = nullptr;
  bool isActive_ = true;  // so that the pool's first Despawn takes effect
  Korvane::Lane* lane_ = nullptr;
};

}  // namespace Korvane
