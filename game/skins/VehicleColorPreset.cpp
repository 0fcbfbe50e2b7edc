/*
 * Copies a preset's colours onto a skin one role at a time, through a small helper that pairs a
 * setter of the skin with the preset's entry for that role. Paint job, decal and wheel parts are
 * not touched, only their colours.
 */
#include "game/skins/VehicleColorPreset.h"

#include "game/savedata/VisualSkin.h"

namespace Korvane {

void SetColorsByPreset(Data::VisualSkin& skin, const VehicleColorPreset* colorPreset) {
  // This must come before the reference below is bound, because dereferencing a null pointer is
  // undefined.
  if (!colorPreset) return;
  const VehicleColorPreset& p = *colorPreset;
  // The skin's setters ignore an empty reference only by clearing theirs, so empty entries are
  // skipped here to leave the skin's colour in place.
  auto set = [&skin](void (Data::VisualSkin::*setter)(const ReferenceColor*), const ReferenceColor* color) {
    // The parentheses around the member access are required: a call binds tighter than the
    // pointer-to-member operator.
    if (color) (skin.*setter)(color);
  };
  set(&Data::VisualSkin::SetPaintJobColor1, p.PaintJobColor1());
  set(&Data::VisualSkin::SetPaintJobColor2, p.PaintJobColor2());
  set(&Data::VisualSkin::SetPaintJobColor3, p.PaintJobColor3());
  set(&Data::VisualSkin::SetDecal1Color1, p.Decal1Color1());
  set(&Data::VisualSkin::SetDecal1Color2, p.Decal1Color2());
  set(&Data::VisualSkin::SetDecal1Color3, p.Decal1Color3());
  set(&Data::VisualSkin::SetDecal2Color1, p.Decal2Color1());
  set(&Data::VisualSkin::SetDecal2Color2, p.Decal2Color2());
  set(&Data::VisualSkin::SetDecal2Color3, p.Decal2Color3());
  set(&Data::VisualSkin::SetDecal3Color1, p.Decal3Color1());
  set(&Data::VisualSkin::SetDecal3Color2, p.Decal3Color2());
  set(&Data::VisualSkin::SetDecal3Color3, p.Decal3Color3());
  set(&Data::VisualSkin::SetWheelColor1, p.WheelColor1());
  set(&Data::VisualSkin::SetWheelColor2, p.WheelColor2());
  set(&Data::VisualSkin::SetWheelColor3, p.WheelColor3());
  set(&Data::VisualSkin::SetLightColor1, p.LightColor1());
  set(&Data::VisualSkin::SetLightColor2, p.LightColor2());
  set(&Data::VisualSkin::SetGlassColor, p.GlassColor());
}

}  // namespace Korvane
