// The colour presets of the road's other vehicles, by name, for the traffic records to list: each
// traffic model comes in a few friendly colours, the police car in its white with a blue band.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {
class VehicleColorPreset;
}

namespace Korvane::TrafficColors {

inline constexpr const char* POLICE = "police";

// Null when no preset has that name.
const VehicleColorPreset* Find(std::string_view name);
void Names(std::vector<std::string>& out);

}  // namespace Korvane::TrafficColors
