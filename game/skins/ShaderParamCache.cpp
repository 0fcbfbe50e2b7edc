/*
 * Builds the table of shader property ids that drawing code reads instead of looking names up for
 * each draw. The first call to Get resolves the names through Shader::PropertyToID and stores the
 * results in one constant instance; later calls return that same instance. A field and its shader
 * property are tied together only by the assignment here, so renaming a property in a shader means
 * changing its string too.
 */
#include "game/skins/ShaderParamCache.h"

#include "engine/render/Shader.h"

namespace Korvane {

const ShaderParamCache& ShaderParamCache::Get() {
  // A function-local static is initialised once, on first use, and threads arriving meanwhile wait
  // until the lambda has returned.
  static const ShaderParamCache cache = [] {
    auto id = [](const char* name) { return Shader::PropertyToID(name); };
    // The braces set each field to zero, so a new field without its own assignment below would
    // stay 0 instead of holding a looked-up id.
    ShaderParamCache c{};
    c.Color = id("_Color");
    c.Tint = id("_Tint");
    c.Shape = id("_Shape");
    c.PaintJobMask = id("_PaintJobMask");
    c.DecalMask1 = id("_DecalMask1");
    c.DecalMask2 = id("_DecalMask2");
    c.DecalMask3 = id("_DecalMask3");
    c.PaintJobColor1 = id("_PaintJobColor1");
    c.PaintJobColor2 = id("_PaintJobColor2");
    c.PaintJobColor3 = id("_PaintJobColor3");
    c.Decal1Color1 = id("_Decal1Color1");
    c.Decal1Color2 = id("_Decal1Color2");
    c.Decal1Color3 = id("_Decal1Color3");
    c.Decal2Color1 = id("_Decal2Color1");
    c.Decal2Color2 = id("_Decal2Color2");
    c.Decal2Color3 = id("_Decal2Color3");
    c.Decal3Color1 = id("_Decal3Color1");
    c.Decal3Color2 = id("_Decal3Color2");
    c.Decal3Color3 = id("_Decal3Color3");
    c.EmissionColor1 = id("_EmissionColor1");
    c.EmissionColor2 = id("_EmissionColor2");
    c.GlassColor = id("_GlassColor");
    c.Color1 = id("_Color1");
    c.Color2 = id("_Color2");
    c.Color3 = id("_Color3");
    c.Reflection1 = id("_Reflection1");
    c.Reflection2 = id("_Reflection2");
    c.Reflection3 = id("_Reflection3");
    c.PaintJobReflection1 = id("_PaintJobReflection1");
    c.PaintJobReflection2 = id("_PaintJobReflection2");
    c.PaintJobReflection3 = id("_PaintJobReflection3");
    c.Decal1Reflection1 = id("_Decal1Reflection1");
    c.Decal1Reflection2 = id("_Decal1Reflection2");
    c.Decal1Reflection3 = id("_Decal1Reflection3");
    c.Decal2Reflection1 = id("_Decal2Reflection1");
    c.Decal2Reflection2 = id("_Decal2Reflection2");
    c.Decal2Reflection3 = id("_Decal2Reflection3");
    c.Decal3Reflection1 = id("_Decal3Reflection1");
    c.Decal3Reflection2 = id("_Decal3Reflection2");
    c.Decal3Reflection3 = id("_Decal3Reflection3");
    c.TurnAmount = id("_TurnAmount");
    c.Amount = id("_Amount");
    return c;
  }();
  return cache;
}

}  // namespace Korvane
