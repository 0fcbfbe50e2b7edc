// Shaders of the road's other vehicles: the police light bar (its red and blue lamps take turns by
// "_Amount", -1..1), the additive glow of a lit lamp, the charred look of a burnt wreck, and the
// train's lit vertex colours with unlit lamps.
#pragma once

namespace Korvane::TrafficShaders {

inline constexpr const char* SIREN = "Vehicle/Siren";
inline constexpr const char* GLOW = "Vehicle/Glow";
inline constexpr const char* BURNT = "Vehicle/Burnt";
inline constexpr const char* TRAIN = "Vehicle/Train";

// Registers the four once; later calls do nothing.
void Register();

}  // namespace Korvane::TrafficShaders
