/*
 * Adds a car's looks and dents to the lane block. Creation fills the skin and damage records,
 * start applies the skin, and rockets and contacts write dents into the damage record, which the
 * next spawn tries to clear. Spawning, despawning and rocket hits run the base block's handling
 * first.
 */
#include "game/laneobjects/VehicleBlock.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerMaskCache.h"
#include "game/damage/Damage.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/skins/SkinDrawer.h"
#include "game/skins/VehicleColorPreset.h"
#include "game/vehicles/Siren.h"

namespace Korvane {
void VehicleBlock::OnCreate() {
  LaneBlock::OnCreate();
  damage = Object().GetComponent<Korvane::Damage>();
  renderer = Object().GetComponentInChildren<Korvane::Renderer>(true);
  visualSkin.SetCurrentPaintJob(paintJob);
  visualSkin.SetCurrentWheel(wheelPart);
  SetColorsByPreset(visualSkin, colorPreset);
  // The damage record is built for this many groups, 0 when the damage component or its info is
  // missing.
  const int groups = damage && damage->Info() ? static_cast<int>(damage->Info()->DamageGroups().size()) : 0;
  visualDamage = Data::VisualDamage(groups);
}

void VehicleBlock::OnStart() { SkinDrawer::UpdateSkin(*this, damage); }

void VehicleBlock::OnRocketHit(const Vector3& position) {
  // Read before the base call so that it tells the state the rocket found. A block without ghost
  // colliders counts as not intact and takes no body damage.
  const bool intact = ghostColliders && !ghostColliders->Ghosted();
  LaneBlock::OnRocketHit(position);
  if (!intact) return;
  if (damage) damage->ApplyBodyDamageAllNoVertexColor(&visualDamage, ROCKET_BODY_DAMAGE);
}

void VehicleBlock::Spawn(const Vector3& position, const Quaternion& rotation) {
  LaneBlock::Spawn(position, rotation);
  if (damage) {
    damage->TryClearBodyDamage(&visualDamage);
    damage->TryClearWheelDamage(&visualDamage);
    // Nothing clears the struck marks of a block during its stay, so a block placed again would
    // never dent again without this.
    damage->ClearTriggers();
  }
  if (siren) siren->SetEnabled(true);
}

void VehicleBlock::Despawn() {
  LaneBlock::Despawn();
  if (siren) siren->SetEnabled(false);
}

void VehicleBlock::OnContactEnter(const Contact& contact) {
  if (!contact.other || contact.OtherObject().Layer() == LayerMaskCache::FloorLayer()) return;
  // The first contact point decides which own collider was struck; the contact's own field serves
  // only when there are no points.
  const Collider* own = contact.pointCount > 0 ? contact.GetContact(0).thisCollider : contact.thisCollider;
  if (own && own->Object().CompareTag("WheelCollider")) return;
  if (damage) damage->ApplyBodyDamageFromContactPoint(&visualDamage, contact);
}

}  // namespace Korvane
