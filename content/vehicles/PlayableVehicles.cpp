#include "content/vehicles/PlayableVehicles.h"

#include "content/vehicles/PlayerCar.h"
#include "game/damage/Damage.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalGameInfo.h"
#include "game/garage/GarageVehicle.h"
#include "game/savedata/GameData.h"
#include "game/savedata/VehicleStatus.h"
#include "game/skins/SkinDataBase.h"
#include "game/vehicles/VehicleInfo.h"

namespace Korvane::Content {

const std::vector<PlayableVehicle>& PlayableVehicles() {
  static const std::vector<PlayableVehicle> list{{&PlayerCar::Record(), &PlayerCar::DamageData(), &PlayerCar::Skins()}};
  return list;
}

void ResolveSkin(Data::VehicleStatus& status, const SkinDataBase& skins) {
  Data::VisualSkin& s = status.VisualSkin();
  auto part = [](const auto& parts, int id, auto* fallback) {
    for (const auto* p : parts)
      if (p && p->Id() == id) return p;
    return fallback;
  };
  s.SetCurrentPaintJob(part(skins.paintJobs, s.SavedPaintJobId(), skins.DefaultPaintJob()));
  s.SetCurrentWheel(part(skins.wheels, s.SavedWheelId(), skins.DefaultWheel()));
  s.SetCurrentDecal1(part(skins.decals, s.SavedDecal1Id(), skins.DefaultDecal()));
  s.SetCurrentDecal2(part(skins.decals, s.SavedDecal2Id(), skins.DefaultDecal()));
  s.SetCurrentDecal3(part(skins.decals, s.SavedDecal3Id(), skins.DefaultDecal()));
  const ReferenceColorGroup& body = PlayerCar::BodyColors();
  s.SetPaintJobColor1(body.FindReferenceColor(s.SavedPaintJobColor1Id(), true));
  s.SetPaintJobColor2(body.FindReferenceColor(s.SavedPaintJobColor2Id(), true));
  s.SetPaintJobColor3(body.FindReferenceColor(s.SavedPaintJobColor3Id(), true));
  s.SetDecal1Color1(body.FindReferenceColor(s.SavedDecal1Color1Id(), true));
  s.SetDecal1Color2(body.FindReferenceColor(s.SavedDecal1Color2Id(), true));
  s.SetDecal1Color3(body.FindReferenceColor(s.SavedDecal1Color3Id(), true));
  s.SetDecal2Color1(body.FindReferenceColor(s.SavedDecal2Color1Id(), true));
  s.SetDecal2Color2(body.FindReferenceColor(s.SavedDecal2Color2Id(), true));
  s.SetDecal2Color3(body.FindReferenceColor(s.SavedDecal2Color3Id(), true));
  s.SetDecal3Color1(body.FindReferenceColor(s.SavedDecal3Color1Id(), true));
  s.SetDecal3Color2(body.FindReferenceColor(s.SavedDecal3Color2Id(), true));
  s.SetDecal3Color3(body.FindReferenceColor(s.SavedDecal3Color3Id(), true));
  s.SetWheelColor1(body.FindReferenceColor(s.SavedWheelColor1Id(), true));
  s.SetWheelColor2(body.FindReferenceColor(s.SavedWheelColor2Id(), true));
  s.SetWheelColor3(body.FindReferenceColor(s.SavedWheelColor3Id(), true));
  s.SetLightColor1(PlayerCar::EmissionColors().FindReferenceColor(s.SavedLightColor1Id(), true));
  s.SetLightColor2(PlayerCar::EmissionColors().FindReferenceColor(s.SavedLightColor2Id(), true));
  s.SetGlassColor(PlayerCar::GlassColors().FindReferenceColor(s.SavedGlassColorId(), true));
}

void SelectPlayableVehicle() {
  Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  if (!data) return;
  const std::vector<PlayableVehicle>& list = PlayableVehicles();
  const ReferenceColorGroup* groups[] = {&PlayerCar::BodyColors(), &PlayerCar::EmissionColors(),
                                         &PlayerCar::GlassColors()};
  data->AddNewReferenceColors(groups);
  // The garage hands its vehicles over as scene components; these stand in for them.
  std::vector<Korvane::Damage> damages(list.size());
  std::vector<GarageVehicle> garage(list.size());
  std::vector<GarageVehicle*> pointers;
  for (size_t i = 0; i < list.size(); ++i) {
    damages[i].info = list[i].damageInfo;
    garage[i].info = list[i].info;
    garage[i].damage = &damages[i];
    garage[i].skinDataBase = list[i].skins;
    pointers.push_back(&garage[i]);
  }
  data->AddNewPlayableVehicles(pointers);
  const Info::VehicleInfo* selected = nullptr;
  for (const PlayableVehicle& v : list) {
    Data::VehicleStatus* status = data->GetVehicleStatus(v.info->Id());
    if (!status) continue;
    ResolveSkin(*status, *v.skins);
    if (v.info->Id() == data->CurrentVehicleId() && status->unlocked) selected = v.info;
  }
  if (!selected && !list.empty()) selected = list.front().info;
  if (!selected) return;
  global->SetSelectedVehicle(selected);
  data->SetCurrentVehicleId(*selected);
}

}  // namespace Korvane::Content
