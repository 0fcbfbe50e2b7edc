/*
 * Paints a vehicle from its skin record in two stages. Body values (paint job, three decal slots,
 * lights and glass) are gathered in one property block, which starts from what the renderer
 * already has and is set back once at the end. The wheels then get their mesh and colours through
 * their own methods. A part's channel flags decide which of its colours are sent, and decal slots
 * also switch a keyword on the renderer's shared material.
 */
#include "game/skins/SkinDrawer.h"

#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "game/damage/Damage.h"
#include "game/savedata/VisualSkin.h"
#include "game/skins/ISkinable.h"
#include "game/skins/ShaderParamCache.h"
#include "game/vehicles/Wheel.h"

namespace Korvane {
namespace {

// One block is reused for all draws, so a second draw must not begin, on this or another thread,
// before the first has set its block on the renderer.
PropertyBlock& Scratch() {
  static PropertyBlock block;
  return block;
}

// Colours the drawer needs but the skin lacks are skipped, so the shader keeps what it had.
void SetColor(PropertyBlock& block, int colorId, int reflectionId, const ReferenceColor* color) {
  if (!color) return;
  block.SetColor(colorId, color->Color32().ToColor());
  // A negative id means the colour has no reflectivity property; lights and glass pass -1.
  if (reflectionId >= 0) block.SetFloat(reflectionId, color->Reflectivity());
}

void DrawDecal(PropertyBlock& block, Renderer& renderer, const CustomDecal* decal, int slot,
               const ReferenceColor* const colors[3]) {
  // An empty slot returns before touching mask, colours or keyword. Only a decal that exists but
  // has no mask reaches the branch that turns the keyword off.
  if (!decal) return;
  const ShaderParamCache& p = ShaderParamCache::Get();
  static const char* const KEYWORDS[3] = {"DECAL_1_ON", "DECAL_2_ON", "DECAL_3_ON"};
  const int maskIds[3] = {p.DecalMask1, p.DecalMask2, p.DecalMask3};
  // Rows are slots and columns are channels, both from 0: slot 1 with channel 2 gives
  // Decal2Color3. The slot is not range-checked, so it must be 0, 1 or 2.
  const int colorIds[3][3] = {{p.Decal1Color1, p.Decal1Color2, p.Decal1Color3},
                              {p.Decal2Color1, p.Decal2Color2, p.Decal2Color3},
                              {p.Decal3Color1, p.Decal3Color2, p.Decal3Color3}};
  const int reflectionIds[3][3] = {{p.Decal1Reflection1, p.Decal1Reflection2, p.Decal1Reflection3},
                                   {p.Decal2Reflection1, p.Decal2Reflection2, p.Decal2Reflection3},
                                   {p.Decal3Reflection1, p.Decal3Reflection2, p.Decal3Reflection3}};
  const auto s = static_cast<size_t>(slot);
  const MaterialPtr& material = renderer.SharedMaterial();
  if (decal->Mask()) {
    block.SetTexture(maskIds[s], decal->Mask());
    if (material) material->EnableKeyword(KEYWORDS[s]);
  } else {
    // The block was filled from the renderer, so an earlier decal's mask could still be in it;
    // black replaces it.
    block.SetTexture(maskIds[s], Texture::Black());
    if (material) material->DisableKeyword(KEYWORDS[s]);
  }
  const bool uses[3] = {decal->UsesChannel1(), decal->UsesChannel2(), decal->UsesChannel3()};
  for (size_t c = 0; c < 3; ++c)
    if (uses[c]) SetColor(block, colorIds[s][c], reflectionIds[s][c], colors[c]);
}

}  // namespace

void SkinDrawer::UpdateSkin(ISkinable& target, const Damage* damage) {
  static const std::vector<Wheel*> none;
  // Without damage the wheel list is empty, and only the body is drawn.
  UpdateSkin(target, damage ? damage->Wheels() : none);
}

void SkinDrawer::UpdateSkin(ISkinable& target, const std::vector<Wheel*>& wheels) {
  Data::VisualSkin* skin = target.GetVisualSkin();
  Renderer* renderer = target.Renderer();
  if (!skin || !renderer) return;
  const ShaderParamCache& p = ShaderParamCache::Get();
  PropertyBlock& block = Scratch();
  // Starting from the renderer's current values keeps those that the skin does not set when the
  // block is written back below.
  renderer->GetPropertyBlock(block);

  if (const CustomPaintJob* job = skin->CurrentPaintJob()) {
    if (job->Mask()) block.SetTexture(p.PaintJobMask, job->Mask());
    if (job->UsesChannel1()) SetColor(block, p.PaintJobColor1, p.PaintJobReflection1, skin->PaintJobColor1());
    if (job->UsesChannel2()) SetColor(block, p.PaintJobColor2, p.PaintJobReflection2, skin->PaintJobColor2());
    if (job->UsesChannel3()) SetColor(block, p.PaintJobColor3, p.PaintJobReflection3, skin->PaintJobColor3());
  }
  const ReferenceColor* decal1[3] = {skin->Decal1Color1(), skin->Decal1Color2(), skin->Decal1Color3()};
  const ReferenceColor* decal2[3] = {skin->Decal2Color1(), skin->Decal2Color2(), skin->Decal2Color3()};
  const ReferenceColor* decal3[3] = {skin->Decal3Color1(), skin->Decal3Color2(), skin->Decal3Color3()};
  DrawDecal(block, *renderer, skin->CurrentDecal1(), 0, decal1);
  DrawDecal(block, *renderer, skin->CurrentDecal2(), 1, decal2);
  DrawDecal(block, *renderer, skin->CurrentDecal3(), 2, decal3);
  SetColor(block, p.EmissionColor1, -1, skin->LightColor1());
  SetColor(block, p.EmissionColor2, -1, skin->LightColor2());
  SetColor(block, p.GlassColor, -1, skin->GlassColor());
  renderer->SetPropertyBlock(block);

  const CustomWheel* wheelPart = skin->CurrentWheel();
  // The body is already applied by now, so leaving here skips the wheels alone.
  if (!wheelPart || wheels.empty()) return;
  const ReferenceColor* wheelColors[3] = {skin->WheelColor1(), skin->WheelColor2(), skin->WheelColor3()};
  const bool uses[3] = {wheelPart->UsesChannel1(), wheelPart->UsesChannel2(), wheelPart->UsesChannel3()};
  for (Wheel* wheel : wheels) {
    if (!wheel) continue;
    if (wheelPart->Mesh()) wheel->UpdateWheelMesh(wheelPart->Mesh());
    // Wheel channels are numbered from 1, so c running 0, 1, 2 passes 1, 2, 3.
    for (int c = 0; c < 3; ++c)
      if (uses[c]) wheel->UpdateColor(c + 1, wheelColors[c]);
  }
}

}  // namespace Korvane
