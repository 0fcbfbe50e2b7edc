// Shader parameter identifiers, each looked up once per process from its name.
#pragma once

namespace Korvane {

// The fields have no initialisers, so a plain local instance would hold indeterminate ids; take
// the filled one from Get.
struct ShaderParamCache {
  int Color, Tint, Shape;
  int PaintJobMask, DecalMask1, DecalMask2, DecalMask3;
  int PaintJobColor1, PaintJobColor2, PaintJobColor3;
  int Decal1Color1, Decal1Color2, Decal1Color3, Decal2Color1, Decal2Color2, Decal2Color3, Decal3Color1, Decal3Color2,
      Decal3Color3;
  int EmissionColor1, EmissionColor2, GlassColor;
  int Color1, Color2, Color3;
  int Reflection1, Reflection2, Reflection3;
  int PaintJobReflection1, PaintJobReflection2, PaintJobReflection3;
  int Decal1Reflection1, Decal1Reflection2, Decal1Reflection3, Decal2Reflection1, Decal2Reflection2, Decal2Reflection3,
      Decal3Reflection1, Decal3Reflection2, Decal3Reflection3;
  int TurnAmount, Amount;

  // Returns a reference to one shared constant instance that lasts until the program's static
  // objects are destroyed, so callers need not copy it.
  static const ShaderParamCache& Get();
};

}  // namespace Korvane
