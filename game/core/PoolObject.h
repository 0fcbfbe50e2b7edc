// A plain pooled component (decals and other members with no behaviour of their own).
#pragma once
#include "engine/scene/Component.h"
#include "game/core/Pool.h"

namespace Korvane {

class PoolObject : public Component, public IPoolObject {
 public:
  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  // Spawning a member that is already out changes nothing; it stays where it is.
  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  void Despawn() override;

 private:
  const Korvane::Template* template_ = nullptr;
  bool isActive_ = true;
};

}  // namespace Korvane
