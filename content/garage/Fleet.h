// The cars the garage offers, in paging order (the first is the starter hatchback): each a player car
// model with a body of its own and a skin database of its own.
#pragma once
#include <string>
#include <vector>

namespace Korvane {
class DamageInfo;
class SkinDataBase;
namespace Info {
class VehicleInfo;
}
}  // namespace Korvane

namespace Korvane::PlayerCar {
struct CarModel;
}

namespace Korvane::Fleet {

inline constexpr const char* SOURCE_FILE = "content/garage/Fleet.cpp";

struct FleetCar {
  const Info::VehicleInfo* info;
  DamageInfo* damageInfo;
  const SkinDataBase* skins;
  const PlayerCar::CarModel* model;
};

const std::vector<FleetCar>& Cars();

// The start-up check of the fleet and its skins; false with the file and field named.
bool Check(std::string& error);

}  // namespace Korvane::Fleet
