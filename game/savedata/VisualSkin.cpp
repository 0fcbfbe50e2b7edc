/*
 * Holds two parallel tables that let code walk the saved ids of a skin in a loop instead of naming
 * each one. Entry i of the names belongs to entry i of the member pointers, so index 3 is
 * paintJobColor1Id in both, and a change of order in one table needs the same change in the other.
 */
#include "game/savedata/VisualSkin.h"

namespace Korvane::Data {

const std::array<int32_t VisualSkin::*, VisualSkin::kSavedIdCount>& VisualSkin::SavedIdMembers() {
  // Too many entries fail to compile, but a forgotten one leaves a null member pointer at the end,
  // which must not be applied to a skin.
  static const std::array<int32_t VisualSkin::*, kSavedIdCount> members{
      &VisualSkin::glassColorId,      &VisualSkin::lightColor1Id,    &VisualSkin::lightColor2Id,
      &VisualSkin::paintJobColor1Id,  &VisualSkin::paintJobColor2Id, &VisualSkin::paintJobColor3Id,
      &VisualSkin::decal1Color1Id,    &VisualSkin::decal1Color2Id,   &VisualSkin::decal1Color3Id,
      &VisualSkin::decal2Color1Id,    &VisualSkin::decal2Color2Id,   &VisualSkin::decal2Color3Id,
      &VisualSkin::decal3Color1Id,    &VisualSkin::decal3Color2Id,   &VisualSkin::decal3Color3Id,
      &VisualSkin::wheelColor1Id,     &VisualSkin::wheelColor2Id,    &VisualSkin::wheelColor3Id,
      &VisualSkin::currentPaintJobId, &VisualSkin::currentDecal1Id,  &VisualSkin::currentDecal2Id,
      &VisualSkin::currentDecal3Id,   &VisualSkin::currentWheelId,
  };
  return members;
}

const std::array<const char*, VisualSkin::kSavedIdCount>& VisualSkin::SavedIdNames() {
  static const std::array<const char*, kSavedIdCount> names{
      "glassColorId",     "lightColor1Id",   "lightColor2Id",  "paintJobColor1Id",  "paintJobColor2Id",
      "paintJobColor3Id", "decal1Color1Id",  "decal1Color2Id", "decal1Color3Id",    "decal2Color1Id",
      "decal2Color2Id",   "decal2Color3Id",  "decal3Color1Id", "decal3Color2Id",    "decal3Color3Id",
      "wheelColor1Id",    "wheelColor2Id",   "wheelColor3Id",  "currentPaintJobId", "currentDecal1Id",
      "currentDecal2Id",  "currentDecal3Id", "currentWheelId",
  };
  return names;
}

}  // namespace Korvane::Data
