// A pooled particle effect: placed and started by Spawn, and back in its pool by itself once its
// particle system has run its course, so effects never need to be collected by the run loop.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/Pool.h"

namespace Korvane {

class ParticleSystem;

class ParticlePoolObject : public Component, public IPoolObject {
 public:
  Event<> OnSpawnedEvent;
  Event<> OnDespawnedEvent;

  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  Korvane::ParticleSystem* ParticleSystem() const { return particleSystem_; }

  // Spawning an effect already out changes nothing and raises nothing.
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  // Stops and clears the effect where it is; nothing for an effect already back in its pool.
  void Despawn() override;
  // Moves a running effect (sparks that follow a wheel).
  void SetPosition(const Vector3& position);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  const Korvane::Template* template_ = nullptr;
  Korvane::ParticleSystem* particleSystem_ = nullptr;
  int stoppedToken_ = 0;
  bool isActive_ = true;
};

}  // namespace Korvane
