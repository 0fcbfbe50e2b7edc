/*
 * Ties a pooled sparks effect to one wheel and writes the wheel's mesh and skin colours. The tie
 * is a pointer plus an event token: SetWheelSparks makes both, and UnsetWheelSparks, called by the
 * effect's despawn event, or OnDestroy drops them. OnCreate must have found the mesh filter and
 * renderer, or mesh and colour updates do nothing.
 */
#include "game/vehicles/Wheel.h"

#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "game/fx/ParticlePoolObject.h"
#include "game/skins/ReferenceColor.h"

namespace Korvane {
namespace {

struct WheelIds {
  int color[3] = {Shader::PropertyToID("_Color1"), Shader::PropertyToID("_Color2"), Shader::PropertyToID("_Color3")};
  int reflection[3] = {Shader::PropertyToID("_Reflection1"), Shader::PropertyToID("_Reflection2"),
                       Shader::PropertyToID("_Reflection3")};
};
const WheelIds& IDS() {
  static const WheelIds ids;
  return ids;
}

}  // namespace

PropertyBlock& Wheel::SharedBlock() {
  static PropertyBlock block;
  return block;
}

void Wheel::OnCreate() {
  SharedBlock();
  meshFilter = Object().GetComponent<MeshFilter>();
  renderer = Object().GetComponent<MeshRenderer>();
}

void Wheel::OnDestroy() {
  // The effect can outlive the wheel, and a subscription left behind would call into a destroyed
  // object.
  if (wheelSparks && sparksToken) wheelSparks->OnDespawnedEvent.Remove(sparksToken);
  wheelSparks = nullptr;
  sparksToken = 0;
  hasSparks = false;
}

Vector3 Wheel::SparksPosition() const {
  const Vector3 p = Object().Position();
  return Vector3(p.x, SPARKS_HEIGHT, p.z);
}

void Wheel::SetWheelSparks(ParticlePoolObject* sparks) {
  if (!sparks) return;
  // Lets go of the former effect first, so that its later despawn cannot unset the new one.
  if (wheelSparks && sparksToken) wheelSparks->OnDespawnedEvent.Remove(sparksToken);
  wheelSparks = sparks;
  sparks->Spawn(SparksPosition(), Quaternion(1, 0, 0, 0));
  sparksToken = sparks->OnDespawnedEvent.Add(this, &Wheel::UnsetWheelSparks);
  hasSparks = true;
}

void Wheel::UnsetWheelSparks() {
  if (wheelSparks && sparksToken) wheelSparks->OnDespawnedEvent.Remove(sparksToken);
  wheelSparks = nullptr;
  sparksToken = 0;
  hasSparks = false;
}

void Wheel::UpdateWheelSparksPosition() {
  if (wheelSparks) wheelSparks->SetPosition(SparksPosition());
}

void Wheel::UpdateWheelMesh(MeshPtr mesh) {
  if (meshFilter) meshFilter->SetSharedMesh(std::move(mesh));
}

void Wheel::UpdateColor(int maskChannel, const ReferenceColor* referenceColor) {
  if (!renderer) return;
  PropertyBlock& block = SharedBlock();
  // The block is shared by all wheels and still holds the last user's values; reading this
  // renderer's own first also keeps its other two channels.
  renderer->GetPropertyBlock(block);
  if (maskChannel >= 1 && maskChannel <= 3 && referenceColor) {
    const auto i = static_cast<size_t>(maskChannel - 1);
    block.SetColor(IDS().color[i], referenceColor->Color32().ToColor());
    block.SetFloat(IDS().reflection[i], referenceColor->Reflectivity());
  }
  renderer->SetPropertyBlock(block);
}

}  // namespace Korvane
