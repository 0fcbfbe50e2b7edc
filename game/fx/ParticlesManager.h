// Pools of particle effects, floor decals and one-shot sounds. Stand-in: no pools yet.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class ParticlesManager : public Component {
 public:
  virtual void Initialize() {}
  virtual void DespawnFloorDecalsCheck(const Vector3& /*despawnPosition*/) {}
  virtual void DespawnAllParticles() {}
};

}  // namespace Korvane
