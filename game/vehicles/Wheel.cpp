#include "game/vehicles/Wheel.h"

#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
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

void Wheel::UpdateWheelMesh(MeshPtr mesh) {
  if (meshFilter) meshFilter->SetSharedMesh(std::move(mesh));
}

void Wheel::UpdateColor(int maskChannel, const ReferenceColor* referenceColor) {
  if (!renderer) return;
  PropertyBlock& block = SharedBlock();
  renderer->GetPropertyBlock(block);
  if (maskChannel >= 1 && maskChannel <= 3 && referenceColor) {
    const auto i = static_cast<size_t>(maskChannel - 1);
    block.SetColor(IDS().color[i], referenceColor->Color32().ToColor());
    block.SetFloat(IDS().reflection[i], referenceColor->Reflectivity());
  }
  renderer->SetPropertyBlock(block);
}

}  // namespace Korvane
