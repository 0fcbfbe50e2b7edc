// Steps physics-mode animators inside each physics step (step order 100: before the simulation,
// so root motion moves kinematic bodies that step) and tells animators and timeline players when
// an object they animate is destroyed. One per World, made by the first animator or timeline
// player and gone with the last one.
#pragma once
#include <vector>

#include "engine/scene/World.h"

namespace Korvane {

class Animator;
class TimelinePlayer;

class AnimationSystem final : public FrameSystem {
 public:
  static constexpr int STEP_ORDER = 100;
  static AnimationSystem& For(World& world);
  static AnimationSystem* Find(const World& world);

  int StepOrder() const override { return STEP_ORDER; }
  void PhysicsStep(float dt) override;
  void ObjectDestroyed(SceneObject& object) override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(TimelinePlayer* player);
  void Remove(TimelinePlayer* player);
  int AnimatorCount() const;

 private:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  void Compact();
  void ReleaseIfUnused();

  World& world_;
  std::vector<Animator*> animators_;
  std::vector<TimelinePlayer*> players_;
  bool stepping_ = false;
  bool dirty_ = false;
};

}  // namespace Korvane
