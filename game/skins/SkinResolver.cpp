/*
 * Turns the ids stored in a skin into references by looking each one up and handing the result
 * back to the same skin, which is both input and output. Parts come from the skin database and are
 * set in any case. Colours come from up to three groups, each of which may be missing without
 * affecting the others.
 */
#include "game/skins/SkinResolver.h"

#include "game/savedata/VisualSkin.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane {

void ResolveSkin(Data::VisualSkin& s, const SkinDataBase& skins, const SkinColorGroups& groups) {
  // The saved id is read before the setter runs, and that order matters, since setting a reference
  // overwrites the id.
  s.SetCurrentPaintJob(skins.GetCustomPart<CustomPaintJob>(s.SavedPaintJobId()));
  s.SetCurrentWheel(skins.GetCustomPart<CustomWheel>(s.SavedWheelId()));
  s.SetCurrentDecal1(skins.GetCustomPart<CustomDecal>(s.SavedDecal1Id()));
  s.SetCurrentDecal2(skins.GetCustomPart<CustomDecal>(s.SavedDecal2Id()));
  s.SetCurrentDecal3(skins.GetCustomPart<CustomDecal>(s.SavedDecal3Id()));
  if (const ReferenceColorGroup* body = groups.bodyAndWheel) {
    // Used only inside this block, so the null test above covers each call through the captured
    // pointer.
    auto find = [body](int id) { return body->FindReferenceColor(id, true); };
    s.SetPaintJobColor1(find(s.SavedPaintJobColor1Id()));
    s.SetPaintJobColor2(find(s.SavedPaintJobColor2Id()));
    s.SetPaintJobColor3(find(s.SavedPaintJobColor3Id()));
    s.SetDecal1Color1(find(s.SavedDecal1Color1Id()));
    s.SetDecal1Color2(find(s.SavedDecal1Color2Id()));
    s.SetDecal1Color3(find(s.SavedDecal1Color3Id()));
    s.SetDecal2Color1(find(s.SavedDecal2Color1Id()));
    s.SetDecal2Color2(find(s.SavedDecal2Color2Id()));
    s.SetDecal2Color3(find(s.SavedDecal2Color3Id()));
    s.SetDecal3Color1(find(s.SavedDecal3Color1Id()));
    s.SetDecal3Color2(find(s.SavedDecal3Color2Id()));
    s.SetDecal3Color3(find(s.SavedDecal3Color3Id()));
    s.SetWheelColor1(find(s.SavedWheelColor1Id()));
    s.SetWheelColor2(find(s.SavedWheelColor2Id()));
    s.SetWheelColor3(find(s.SavedWheelColor3Id()));
  }
  // The lights have their own group, so their ids are not looked up among the body colours.
  if (const ReferenceColorGroup* emission = groups.emission) {
    s.SetLightColor1(emission->FindReferenceColor(s.SavedLightColor1Id(), true));
    s.SetLightColor2(emission->FindReferenceColor(s.SavedLightColor2Id(), true));
  }
  if (const ReferenceColorGroup* glass = groups.glass)
    s.SetGlassColor(glass->FindReferenceColor(s.SavedGlassColorId(), true));
}

}  // namespace Korvane
