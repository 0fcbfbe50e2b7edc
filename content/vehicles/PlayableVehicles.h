// The vehicles the player can drive, in garage order, and what the garage does with them before a
// run: their statuses registered in the saved game, the saved skin resolved against the vehicle's
// parts and colours, and a vehicle selected. Until the garage exists the game and the sim call this.
#pragma once
#include <vector>

#include "game/skins/SkinResolver.h"

namespace Korvane {
class DamageInfo;
class SkinDataBase;
namespace Info {
class VehicleInfo;
}
namespace Data {
class GameData;
class VehicleStatus;
}  // namespace Data
}  // namespace Korvane

namespace Korvane::Content {

struct PlayableVehicle {
  const Info::VehicleInfo* info;
  DamageInfo* damageInfo;
  const SkinDataBase* skins;
};

const std::vector<PlayableVehicle>& PlayableVehicles();

// Registers every playable vehicle in the saved game (a status for each new one, the first owned),
// resolves each status's skin, and selects the saved current vehicle if it is owned, else the first.
// Needs the persistent scene (the global game info).
void SelectPlayableVehicle();

// The three colour groups every car's skin is painted from.
SkinColorGroups ColorGroups();

// The part and colour references of a saved skin from its ids; unknown ids fall back to the
// vehicle's defaults, and the ids follow the references.
void ResolveSkin(Data::VehicleStatus& status, const SkinDataBase& skins);

}  // namespace Korvane::Content
