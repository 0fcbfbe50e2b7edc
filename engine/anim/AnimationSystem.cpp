/*
 * Keeps one self-owned system per World that steps physics-mode animators and passes on object
 * destruction. Animators and timeline players enter through For and Add and leave through Remove.
 * A removal during a step only nulls its slot, and the lists are compacted once the step is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"

namespace Korvane {
namespace {
// Lists the live systems, so Find can look one up by the address of its world.
std::vector<AnimationSystem*>& Systems() {
  static std::vector<AnimationSystem*> systems;
  return systems;
}
}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  animators_.reserve(256);
  players_.reserve(16);
  world_.AddSystem(this);
  Systems().push_back(this);
}

AnimationSystem::~AnimationSystem() {
  world_.RemoveSystem(this);
  std::erase(Systems(), this);
}

AnimationSystem* AnimationSystem::Find(const World& world) {
  for (AnimationSystem* s : Systems())
    if (&s->world_ == &world) return s;
  return nullptr;
}

AnimationSystem& AnimationSystem::For(World& world) {
  if (AnimationSystem* s = Find(world)) return *s;
  // No one else holds ownership: the system deletes itself in ReleaseIfUnused.
  return *new AnimationSystem(world);
}

void AnimationSystem::PhysicsStep(float dt) {
  // While this is set, Remove leaves the list sizes alone, so the indices of the loop below stay
  // right even if an event destroys an animator.
  stepping_ = true;
  // Animators made during the step (by an event) start with the next one.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i];
    if (a && a->UpdateMode() == AnimatorUpdateMode::Physics && a->IsActiveAndEnabled()) a->Evaluate(dt);
  }
  stepping_ = false;
  if (dirty_) Compact();
}

void AnimationSystem::ObjectDestroyed(SceneObject& object) {
  for (Animator* a : animators_)
    if (a) a->ObjectDestroyed(object);
  for (TimelinePlayer* p : players_)
    if (p) p->ObjectDestroyed(object);
}

void AnimationSystem::Add(Animator* animator) { animators_.push_back(animator); }
void AnimationSystem::Add(TimelinePlayer* player) { players_.push_back(player); }

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  dirty_ = true;
  if (!stepping_) Compact();
  // This may delete the system, so nothing may touch its members afterwards.
  ReleaseIfUnused();
}

void AnimationSystem::Remove(TimelinePlayer* player) {
  auto it = std::find(players_.begin(), players_.end(), player);
  if (it == players_.end()) return;
  *it = nullptr;
  dirty_ = true;
  if (!stepping_) Compact();
  ReleaseIfUnused();
}

int AnimationSystem::AnimatorCount() const {
  // Nulled slots are left out, so the count is right during a step too.
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Compact() {
  std::erase(animators_, nullptr);
  std::erase(players_, nullptr);
  dirty_ = false;
}

void AnimationSystem::ReleaseIfUnused() {
  if (stepping_ || !animators_.empty() || !players_.empty()) return;
  delete this;
}

}  // namespace Korvane
