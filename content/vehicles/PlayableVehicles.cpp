/*
 * Takes the fleet's cars as the list of vehicles the player can drive and readies the saved game
 * for a run. SelectPlayableVehicle adds the colour groups to the saved data, then the vehicles,
 * and only then asks for each vehicle's status, resolves its skin and settles which one is
 * selected. It does nothing when there is no global info or no saved data.
 */
#include "content/vehicles/PlayableVehicles.h"

#include "content/garage/Fleet.h"
#include "content/skins/FleetSkins.h"
#include "content/vehicles/PlayerCar.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/garage/GarageVehicle.h"
#include "game/savedata/GameData.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/skins/SkinDataBase.h"
#include "game/skins/SkinResolver.h"

namespace Korvane::Content {

const std::vector<PlayableVehicle>& PlayableVehicles() {
  // Filled on the first call and kept, so the reference handed out stays valid.
  static const std::vector<PlayableVehicle> list = [] {
    std::vector<PlayableVehicle> l;
    for (const Fleet::FleetCar& car : Fleet::Cars()) l.push_back({car.info, car.damageInfo, car.skins});
    return l;
  }();
  return list;
}

SkinColorGroups ColorGroups() {
  return {&FleetSkins::BodyAndWheelColors(), &FleetSkins::EmissionColors(), &FleetSkins::GlassColors()};
}

void ResolveSkin(Data::VehicleStatus& status, const SkinDataBase& skins) {
  Korvane::ResolveSkin(status.VisualSkin(), skins, ColorGroups());
}

void SelectPlayableVehicle() {
  Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  if (!data) return;
  const std::vector<PlayableVehicle>& list = PlayableVehicles();
  const ReferenceColorGroup* groups[] = {&FleetSkins::BodyAndWheelColors(), &FleetSkins::EmissionColors(),
                                         &FleetSkins::GlassColors()};
  data->AddNewReferenceColors(groups);
  // The garage hands its vehicles over as scene components; these stand in for them.
  std::vector<Korvane::Damage> damages(list.size());
  // Both vectors get their full size before the loop, because pointers to their elements are taken
  // in it and growing them could move the elements. They live only until this function returns.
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
  // With an empty list nothing is selected, and both the global info and the saved id keep what
  // they had.
  if (!selected && !list.empty()) selected = list.front().info;
  if (!selected) return;
  global->SetSelectedVehicle(selected);
  data->SetCurrentVehicleId(*selected);
}

}  // namespace Korvane::Content
