/*
 * Presents one vehicle according to its saved status. UpdateSkin is the centre: a locked vehicle
 * gets altered materials and no exhaust, while an unlocked one gets its base materials, resolved
 * skin, damage and exhaust, in that order. Call it again after the status or skin changes, as
 * nothing here watches for that.
 */
#include "game/garage/GarageVehicle.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/garage/UnlockManager.h"
#include "game/savedata/VehicleStatus.h"
#include "game/skins/SkinDrawer.h"
#include "game/skins/SkinResolver.h"

namespace Korvane {

namespace {
// Searches depth first, so a child's whole subtree is tried before its next sibling; null if none
// is found.
SkinnedMeshRenderer* FirstSkinnedChild(SceneObject& o) {
  for (SceneObject* child : o.Children()) {
    if (auto* r = child->GetComponent<SkinnedMeshRenderer>()) return r;
    if (auto* r = FirstSkinnedChild(*child)) return r;
  }
  return nullptr;
}
}  // namespace

void GarageVehicle::OnCreate() {
  // A damage component assigned beforehand is kept.
  if (!damage) damage = Object().GetComponent<Korvane::Damage>();
  animator_ = Object().GetComponent<Animator>();
  skinnedMeshRenderer_ = FirstSkinnedChild(Object());
  unlockManager_ = GetWorld().FindObjectOfType<UnlockManager>();
}

bool GarageVehicle::Unlocked() const { return status_ && status_->unlocked; }

Korvane::Renderer* GarageVehicle::Renderer() const { return skinnedMeshRenderer_; }

// Points into the status itself, so edits through it change the stored skin; null without a
// status.
Data::VisualSkin* GarageVehicle::GetVisualSkin() { return status_ ? &status_->VisualSkin() : nullptr; }

bool GarageVehicle::IsSwitching() const {
  if (!animator_) return false;
  AnimatorStateInfo state = animator_->GetCurrentStateInfo(0);
  // The state's name alone is not enough, since the animator can remain in it after the motion has
  // played.
  return state.IsName(SWITCH_STATE) && state.normalizedTime <= SWITCHING_UNTIL;
}

void GarageVehicle::Switch() {
  if (animator_) animator_->Play(SWITCH_STATE, 0, 0.f);
}

// Past the locked branch status_ is known to be non-null, because Unlocked() requires it.
void GarageVehicle::UpdateSkin() {
  if (!Unlocked()) {
    StopExaustParticles(StopBehavior::StopEmittingAndClear);
    for (const AlterableRenderer& r : lockableRenderers) r.SetToAlteredMaterial();
    return;
  }
  for (const AlterableRenderer& r : lockableRenderers) r.SetToBaseMaterial();
  if (skinDataBase) {
    SkinColorGroups groups;
    // Looked up again in case the manager did not exist yet at creation; without one the colour
    // groups stay at their defaults.
    if (!unlockManager_) unlockManager_ = GetWorld().FindObjectOfType<UnlockManager>();
    if (unlockManager_)
      groups = {unlockManager_->BodyAndWheelColors(), unlockManager_->EmissionColors(), unlockManager_->GlassColors()};
    ResolveSkin(status_->VisualSkin(), *skinDataBase, groups);
  }
  SkinDrawer::UpdateSkin(*this, damage);
  if (damage) {
    damage->UpdateBodyDamage(&status_->VisualDamage());
    damage->UpdateWheelDamage(&status_->VisualDamage());
  }
  StartExaustParticles();
}

void GarageVehicle::StartExaustParticles() {
  for (ParticleSystem* p : exaustParticles)
    if (p) p->Play(false);
}

void GarageVehicle::StopExaustParticles(StopBehavior stopBehavior) {
  for (ParticleSystem* p : exaustParticles)
    if (p) p->Stop(false, stopBehavior);
}

}  // namespace Korvane
