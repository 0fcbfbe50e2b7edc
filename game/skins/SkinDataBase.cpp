/*
 * Answers the catalogue's ownership test by asking the vehicle's status about the part.
 */
#include "game/skins/SkinDataBase.h"

#include "game/savedata/VehicleStatus.h"

namespace Korvane {

bool SkinDataBase::Owns(const Data::VehicleStatus& status, const CustomPart* part) {
  return status.HasUnlockedCustomPart(part);
}

}  // namespace Korvane
