/*
 * Turns a damage record into what a vehicle shows, and turns contacts and wheel rays into changes
 * of that record. Body marks go through one scratch colour list shared by all vehicles: ReadColors
 * fills it, TryWriteVertexColors paints it, WriteColors sends it to the mesh, and the caller then
 * empties it. The first changed colour moves the vehicle from the model's shared mesh to a copy
 * from the DamageInfo stock, and clearing the marks gives the copy back. Wheels use no colours:
 * ShowWheel switches tyre, animation layer and collider surface together.
 */
#include "game/damage/Damage.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerMaskCache.h"
#include "game/damage/DamageTrigger.h"
#include "game/fx/ParticlePoolObject.h"
#include "game/savedata/VisualDamage.h"
#include "game/vehicles/RoadVehicle.h"
#include "game/vehicles/Wheel.h"

namespace Korvane {
namespace {

const Vector3 TYRE_BURST_TORQUE{0.f, 10.f, 0.f};

}  // namespace

Event<Vector3>& Damage::OnTyreBustEvent() {
  static Event<Vector3> event;
  return event;
}

Event<Wheel*>& Damage::RequestWheelSparksEvent() {
  static Event<Wheel*> event;
  return event;
}

// One list serves every vehicle, so its contents mean something only between a ReadColors and the
// clear that ends the same operation; two operations must not overlap.
std::vector<Color32>& Damage::VertexColors() {
  static std::vector<Color32> colors = [] {
    std::vector<Color32> list;
    list.reserve(VERTEX_COLOR_CAPACITY);
    return list;
  }();
  return colors;
}

std::string_view Damage::GetNameFromWheelIndex(WheelIndex wheel) {
  switch (wheel) {
    case WheelIndex::FrontLeft:
      return "FrontLeftWheel";
    case WheelIndex::FrontRight:
      return "FrontRightWheel";
    case WheelIndex::BackRight:
      return "BackRightWheel";
    case WheelIndex::BackLeft:
      return "BackLeftWheel";
    default:
      return "";
  }
}

void Damage::OnCreate() {
  renderer = Object().GetComponentInChildren<SkinnedMeshRenderer>(true);
  vehicle = Object().GetComponent<RoadVehicle>();
  // Called only to make the list reserve its capacity now instead of at the first hit.
  VertexColors();
  if (info) {
    // Remembered apart from the public info field, so that OnDestroy releases the same model that
    // was counted here even if info is changed in between.
    user = info;
    info->AddUser();
    damageMesh = info->generatedMesh;
  }
  if (renderer && damageMesh) renderer->SetSharedMesh(damageMesh);
}

// The copy goes back before RemoveUser, because the last user leaving empties the stock; the
// renderer lets go of the mesh before either.
void Damage::OnDestroy() {
  if (renderer && renderer->SharedMesh() == damageMesh) renderer->SetSharedMesh(nullptr);
  if (ownCopy && user) user->ReturnCopy(std::move(damageMesh));
  ownCopy = false;
  damageMesh.reset();
  if (user) user->RemoveUser();
  user = nullptr;
}

void Damage::DrawMesh(const MeshPtr& mesh) {
  // A renderer that was given some other mesh in the meantime keeps it; only the record of our
  // mesh changes.
  if (renderer && renderer->SharedMesh() == damageMesh) renderer->SwapMesh(mesh);
  damageMesh = mesh;
}

// Once the marks are gone the copy looks like the model's mesh again, so the vehicle draws that.
void Damage::GiveBackOwnMesh() {
  if (!ownCopy || !user || !user->generatedMesh || damageMesh->Colors() != user->generatedMesh->Colors()) return;
  // Holds the copy alive, since DrawMesh overwrites damageMesh.
  MeshPtr copy = damageMesh;
  ownCopy = false;
  DrawMesh(user->generatedMesh);
  user->ReturnCopy(std::move(copy));
}

const DamageGroup* Damage::Group(int index) const {
  if (!info || index < 0 || index >= static_cast<int>(info->damageGroups.size())) return nullptr;
  return &info->damageGroups[static_cast<size_t>(index)];
}

bool Damage::ReadColors() {
  VertexColors().clear();
  colorsChanged = false;
  if (!damageMesh) return false;
  damageMesh->GetColors(VertexColors());
  return true;
}

void Damage::WriteColors() {
  if (!damageMesh) return;
  if (!ownCopy) {
    // The model's mesh is shared by every vehicle of the model: a change goes to a copy of our own.
    if (!colorsChanged || !user) return;
    MeshPtr copy = user->TakeCopy();
    if (!copy) return;
    ownCopy = true;
    DrawMesh(copy);
  }
  damageMesh->WriteColors(VertexColors());
}

// The area's first vertex stands for all of it, as an area is painted as a whole. For white the
// sum compared is 3 * 255 = 765, which no other colour reaches; for 0 only black matches. An area
// already in that colour leaves colorsChanged alone, so it causes no mesh copy.
bool Damage::TryWriteVertexColors(const DamageGroup& group, uint8_t rgbColor) {
  std::vector<Color32>& colors = VertexColors();
  if (group.ColorIndexCount() == 0) return false;
  const int first = group.GetColorIndex(0);
  if (first < 0 || first >= static_cast<int>(colors.size())) return false;
  const Color32& c = colors[static_cast<size_t>(first)];
  if (c.r + c.g + c.b == 3 * rgbColor) return false;
  for (int i : group.vertexColorIndexes)
    if (i >= 0 && i < static_cast<int>(colors.size()))
      colors[static_cast<size_t>(i)] = Color32(rgbColor, rgbColor, rgbColor, 255);
  colorsChanged = true;
  return true;
}

bool Damage::TryApplyBodyDamage(Data::VisualDamage* status, int groupIndex, float amount) {
  const DamageGroup* group = Group(groupIndex);
  bool result = false;
  // The record decides first: if it refuses the damage, neither mesh nor blend shape is touched.
  if (status && group && status->TryDamageBody(groupIndex, amount)) {
    ReadColors();
    TryWriteVertexColors(*group, 255);
    if (renderer) renderer->SetBlendShapeWeight(group->BlendShapeIndex(), status->GetBodyDamage(groupIndex));
    WriteColors();
    result = true;
  }
  VertexColors().clear();
  return result;
}

bool Damage::ApplyBodyDamageFromContactPoint(Data::VisualDamage* status, const Contact& contact) {
  // Prefers our collider from the first contact point, and falls back to the contact's own when
  // there is no point or it names none.
  const Collider* touched = contact.pointCount > 0 ? contact.GetContact(0).thisCollider : contact.thisCollider;
  if (!touched) touched = contact.thisCollider;
  for (DamageTrigger* trigger : bodytriggers) {
    if (!trigger || trigger->triggeredFlag) continue;
    if (trigger->Collider() && static_cast<const Collider*>(trigger->Collider()) == touched) {
      // Stays set until ClearTriggers, so further contacts on this area are passed over.
      trigger->triggeredFlag = true;
      TryApplyBodyDamage(status, trigger->DamageAreaIndex(), HIT_DAMAGE);
      return true;
    }
  }
  return false;
}

void Damage::ClearTriggers() {
  for (DamageTrigger* trigger : bodytriggers)
    if (trigger) trigger->triggeredFlag = false;
}

void Damage::UpdateBodyDamage(const Data::VisualDamage* status) {
  if (!status) return;
  ReadColors();
  for (int i = 0; i < status->BodyCount(); ++i) {
    const DamageGroup* group = Group(i);
    // Areas are numbered from 0 without gaps, so the first missing group means the record holds
    // more areas than the model.
    if (!group) break;
    const float amount = status->GetBodyDamage(i);
    TryWriteVertexColors(*group, amount != 0.f ? 255 : 0);
    if (renderer) renderer->SetBlendShapeWeight(group->BlendShapeIndex(), amount);
  }
  WriteColors();
  VertexColors().clear();
}

// Dents without marks: colours are not touched, so the vehicle can go on drawing the shared mesh.
void Damage::ApplyBodyDamageAllNoVertexColor(Data::VisualDamage* status, float amount) {
  if (!status) return;
  for (int i = 0; i < status->BodyCount(); ++i) {
    status->SetDamage(i, amount);
    if (const DamageGroup* group = Group(i); group && renderer)
      renderer->SetBlendShapeWeight(group->BlendShapeIndex(), amount);
  }
}

bool Damage::TryClearBodyDamage(Data::VisualDamage* status) {
  if (!status) return false;
  bool any = false;
  for (int i = 0; i < status->BodyCount(); ++i) {
    if (status->GetBodyDamage(i) <= 0.f) continue;
    // Read once, at the first damaged area; reading again would discard the areas already painted
    // black in the list.
    if (!any) ReadColors();
    any = true;
    if (const DamageGroup* group = Group(i)) {
      TryWriteVertexColors(*group, 0);
      if (renderer) renderer->SetBlendShapeWeight(group->BlendShapeIndex(), 0.f);
    }
  }
  if (any) {
    status->ClearBodyDamage();
    // Must come before GiveBackOwnMesh, which compares the colours stored in the mesh, not the
    // scratch list.
    WriteColors();
    GiveBackOwnMesh();
  }
  VertexColors().clear();
  return any;
}

void Damage::ShowWheel(Wheel& wheel, bool damaged) {
  if (wheel.TyreRenderer()) wheel.TyreRenderer()->SetEnabled(!damaged);
  if (vehicleAnimator) {
    int layer = vehicleAnimator->GetLayerIndex(GetNameFromWheelIndex(wheel.WheelIndex()));
    // A negative index means the animator has no layer of that name, and the wheel then changes
    // without it.
    if (layer >= 0) vehicleAnimator->SetLayerWeight(layer, damaged ? 1.f : 0.f);
  }
  if (wheel.WheelCollider()) wheel.WheelCollider()->SetMaterial(damaged ? metalMaterial : rubberMaterial);
}

void Damage::UpdateWheelDamage(const Data::VisualDamage* status) {
  if (!status) return;
  for (Wheel* wheel : wheels)
    if (wheel) ShowWheel(*wheel, status->GetWheelDamaged(wheel->WheelIndex()));
}

bool Damage::TryClearWheelDamage(Data::VisualDamage* status) {
  if (!status) return false;
  bool any = false;
  for (Wheel* wheel : wheels) {
    if (!wheel || !status->GetWheelDamaged(wheel->WheelIndex())) continue;
    any = true;
    ShowWheel(*wheel, false);
  }
  if (any) status->ClearWheelDamage();
  return any;
}

// Casts a ray down from each wheel. An intact wheel over a tyre-bursting object loses its tyre; a
// damaged one grinds or falls silent by speed. Either of them over such an object also crashes the
// vehicle, while a wheel with nothing below drops its sparks.
void Damage::UpdateWheelRaycast(Data::VisualDamage* status) {
  if (!status || !vehicle) return;
  const uint32_t mask = LayerMaskCache::ObstacleMask() | LayerMaskCache::FloorMask();
  const size_t count = wheels.size() < 4 ? wheels.size() : 4;
  for (size_t i = 0; i < count; ++i) {
    Wheel* wheel = wheels[i];
    if (!wheel) continue;
    RaycastHit hit;
    const Vector3 origin = wheel->Object().Position();
    if (!Physics::Raycast(origin, Vector3(0, -1, 0), hit, wheelRayLength, mask, QueryTriggers::Collide)) {
      if (wheel->HasSparks()) {
        vehicle->StopWheelGrindSound();
        if (ParticlePoolObject* sparks = wheel->WheelSparks()) sparks->Despawn();
      }
      continue;
    }
    const bool tyreEffector = hit.Object() && hit.Object()->CompareTag(TYRE_EFFECTOR_TAG) && !vehicle->indestructable;
    if (status->GetWheelDamaged(wheel->WheelIndex())) {
      // Compares squares to avoid a root: the limit of 5 is a speed of about 2.24.
      if (Math::SqrMagnitude(vehicle->Velocity()) <= GRIND_MIN_SQR_SPEED) {
        vehicle->StopWheelGrindSound();
      } else if (wheel->HasSparks()) {
        wheel->UpdateWheelSparksPosition();
      } else {
        vehicle->PlayWheelGrindSound();
        // Raised again on each call until the wheel has sparks, so a request nobody could serve is
        // repeated.
        RequestWheelSparksEvent().Raise(wheel);
      }
      if (!tyreEffector) continue;
    } else {
      if (!tyreEffector) continue;
      ShowWheel(*wheel, true);
      // From the next call on this wheel takes the damaged branch, so the burst event is raised
      // once until the record is cleared.
      status->SetWheelDamaged(wheel->WheelIndex(), true);
      OnTyreBustEvent().Raise(origin);
    }
    // Several wheels can get here in one call; a vehicle that already counts as crashed is not
    // crashed or spun again.
    if (!vehicle->Crashed()) {
      vehicle->Crash(false, {CrashCause::Kind::TyreBurst});
      // No push, only a turn about the vertical axis.
      vehicle->SetForceAndTorque(Vector3(0), TYRE_BURST_TORQUE);
      vehicle->TryApplyForceAndTorque();
    }
  }
}

}  // namespace Korvane
