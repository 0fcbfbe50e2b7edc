// A vehicle standing in the garage, owned or not. So far what the saved game reads and sets: its model,
// damage model, skin database and saved status.
#pragma once
#include "engine/scene/Component.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/skins/SkinDataBase.h"

namespace Korvane::Data {
class VehicleStatus;
}

namespace Korvane {

class GarageVehicle : public Component {
 public:
  const Korvane::Info::VehicleInfo* info = nullptr;
  Korvane::Damage* damage = nullptr;
  const Korvane::SkinDataBase* skinDataBase = nullptr;

  const Korvane::Info::VehicleInfo* Info() const { return info; }
  Korvane::Damage* Damage() const { return damage; }
  const Korvane::SkinDataBase* SkinDataBase() const { return skinDataBase; }
  Data::VehicleStatus* Status() const { return status_; }
  void SetStatus(Data::VehicleStatus* status) { status_ = status; }

 private:
  Data::VehicleStatus* status_ = nullptr;
};

}  // namespace Korvane
